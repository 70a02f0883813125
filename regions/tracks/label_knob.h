#pragma once
// The value knob of a parameter label: which labels have one and where it
// sits. The label paints it and a press on it turns it.

#include <optional>

#include "gui/geometry/rect.h"

struct Event;
class Parameter;

// How far below a label's top its knob band starts, below the header
// strip and the value line: twice the small font's line height plus 6.
int LabelKnobBandTop();

// Where a parameter label shows its value knob: centred in the band from
// bandTop to the label's bottom, 24 pixels right of its left edge, at the
// largest radius class that fits; none on a label too low for one.
struct LabelKnob {
  Point center;
  int radius = 0;
};
std::optional<LabelKnob> LabelKnobOf(const Rect& label, int bandTop) noexcept;

// The parameter of a parameter event whose value turns on a knob (a
// stepped parameter); none for other events and parameters.
const Parameter* KnobParameter(const Event& event);
