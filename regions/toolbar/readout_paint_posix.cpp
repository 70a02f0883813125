#include "regions/toolbar/position_readouts.h"

void PaintReadoutLayout(Painter& /*painter*/, const Rect& /*clip*/, const Rect& /*bounds*/,
                        const ReadoutLayout& /*layout*/) {}
