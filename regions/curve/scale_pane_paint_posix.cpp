/*
 * Empty definitions of the pane's painting methods, so that the class links without any drawing
 * code.
 */
#include "regions/curve/scale_pane.h"
// The host tree paints nothing.
void ScalePane::PaintScaleBackground(Painter&, LockToken&, const Rect&) {}
void ScalePane::PaintScaleEnd(Painter&, const Rect&) {}
void ScalePane::PaintOver(Painter&, const Rect&) {}
void ScalePane::DrawGrid(Painter&, LockToken&, int, int, const Rect&) {}
