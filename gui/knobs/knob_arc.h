#pragma once
// What a knob bitmap shows for a value: the pie between the origin's and
// the value's points on the scale (about 304 degrees clockwise from the
// lower left), its gradient entry and the pointer's end.

#include <cstdint>

#include "gui/geometry/rect.h"

struct KnobArc {
  bool hasScale = false;  // more than one step
  bool drawPie = false;
  // The pie runs counterclockwise from first to second (larger value first).
  Point first;
  Point second;
  Point pointer;  // the value's point, end of the pointer line
  int gradientIndex = 0;
};

// For a knob of radius r with steps values, origin step o and value step v.
KnobArc ComputeKnobArc(std::int32_t r, std::int32_t steps, std::int32_t origin, std::int32_t value);
