// The host tree has no device contexts: the path header draws nothing there.
#include "pages/browser/object_browser_list.h"

void ObjectBrowserList::Paint(Painter&, const Rect&) {}
