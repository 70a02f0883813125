// The host tree has no device contexts: rows and the drop indicator draw
// nothing there (their geometry is shared with the hit tests).
#include "gui/views/object_list_view.h"

void ObjectListView::PaintRow(Painter&, std::int32_t, bool, const Rect&, const Rect&) {}
void ObjectListView::PaintDropIndicator(Painter&, const Rect&) {}
