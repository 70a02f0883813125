// The host tree has no device contexts: the list walks its visible rows
// (derived views may count or record them) and draws nothing itself.
#include "gui/scrolling/list_control.h"

void ListControl::Paint(Painter& painter, const Rect& clip) { PaintVisibleRows(painter, clip); }
void ListControl::PaintOver(Painter& painter, const Rect& clip) { ScrollIndicator::PaintOver(painter, clip); }
void ListControl::PaintRowBackground(Painter&, std::int32_t, bool, const Rect&, const Rect&) {}
void ListControl::PaintRow(Painter&, std::int32_t, bool, const Rect&, const Rect&) {}
