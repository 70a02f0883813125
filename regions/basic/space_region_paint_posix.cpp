// The host tree has no device contexts: the Space pane paints nothing.
#include "regions/basic/space_region.h"

void SpaceRegion::Paint(Painter&, const Rect&) {}
