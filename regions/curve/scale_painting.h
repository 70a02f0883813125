#pragma once
// The painting the Curve and Velocity panes share: the header column with
// its scale ticks and labels, the scale lines over the time area's grid,
// and the shadows over the time area and the header's edges.

#include <cstdint>

#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"

class Painter;
class Region;
struct ValueScale;

// Over the header column [0, headerWidth) of a pane `height` rows high,
// painted with its background already: four darkening tick pixels at its
// right edge per row and the labels right-aligned left of them, kept
// inside the pane.
void PaintScaleHeader(Painter& painter, const ValueScale& scale, int headerWidth, int height, const Rect& clip);
// One-pixel lines across the clip at the scale's rows in the background's
// colour blended toward the grid colour (the highlighted row stronger).
void DrawScaleLines(Painter& painter, const ValueScale& scale, ColorValue background, const Rect& clip);
// The soft shadow inside the time area's sides (top and bottom only where
// no recess neighbours the pane) and the header's matching edge shade.
void PaintScalePaneFrame(Painter& painter, const Region& pane, const Rect& timeArea, int headerWidth,
                         const Rect& clip);
