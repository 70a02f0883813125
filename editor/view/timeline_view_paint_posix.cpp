#include "editor/view/timeline_view.h"

// Nothing to paint on outside the windows tree.
void TimelineView::Paint(Painter&, const Rect&) {}
