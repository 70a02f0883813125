// The host tree has no device contexts: the navigator draws nothing.
#include "regions/navigator/navigator_region.h"

void NavigatorRegion::Paint(Painter&, const Rect&) {}
void NavigatorRegion::PaintArrangement(Painter&, LockToken&, const Rect&) {}
void NavigatorRegion::PaintNotes(Painter&, LockToken&, const Rect&) {}
