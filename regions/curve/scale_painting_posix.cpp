/*
 * Gives the shared scale painting functions empty bodies, so panes that call them still link.
 */
#include "regions/curve/scale_painting.h"
// The host tree paints nothing.
void PaintScaleHeader(Painter&, const ValueScale&, int, int, const Rect&) {}
void DrawScaleLines(Painter&, const ValueScale&, ColorValue, const Rect&) {}
void PaintScalePaneFrame(Painter&, const Region&, const Rect&, int, const Rect&) {}
