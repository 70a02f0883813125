/*
 * Gives the pane's paint methods empty bodies, so that callers link and run without drawing
 * anything.
 */
#include "regions/curve/curve_region.h"
// The host tree paints nothing.
void CurveRegion::PaintSelectedPoint(Painter&, LockToken&, const Sequence&, ColorValue, const Rect&) {}
void CurveRegion::PaintMovePreview(Painter&, const Sequence&, const Rect&) {}
void CurveRegion::Paint(Painter&, const Rect&) {}
void CurveRegion::DrawGrid(Painter&, LockToken&, int, int, const Rect&) {}
