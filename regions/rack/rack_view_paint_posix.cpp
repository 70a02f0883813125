// The host tree draws no rack (its painter is the Windows one).
#include "regions/rack/rack_view.h"

void RackView::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
