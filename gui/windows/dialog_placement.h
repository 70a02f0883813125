#pragma once
// Where a modal dialog opens: centred over its owner's window rectangle,
// then pulled into the work area of the monitor it lands on.

#include "gui/geometry/rect.h"

// The top-left corner of a dialog of the size centred over the owner
// (divisions truncating towards zero).
Point CentreOver(const Rect& owner, PixelSize size);
// The rectangle moved into the work area: an edge left of (above) the area
// comes to its left (top) edge, otherwise an edge past the right (bottom)
// edge is pulled back by the excess.
Point ClampIntoWorkArea(const Rect& rect, const Rect& workArea);
