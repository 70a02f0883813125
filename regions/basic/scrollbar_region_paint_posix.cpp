// The host tree has no device contexts: the Scrollbar pane paints nothing.
#include "regions/basic/scrollbar_region.h"

void ScrollbarRegion::Paint(Painter&, const Rect&) {}
