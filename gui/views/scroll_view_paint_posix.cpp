// The host tree has no device contexts: the view paints nothing there.
#include "gui/views/scroll_view.h"

void ScrollView::Paint(Painter&, const Rect&) {}
