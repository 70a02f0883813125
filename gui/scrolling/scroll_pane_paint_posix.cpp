// The host tree has no device contexts: the pane's shades paint nothing.
#include "gui/scrolling/scroll_pane.h"

void ScrollPane::DrawShade(Painter&, std::int32_t, const Rect&, const Rect&) {}
void ScrollPane::Paint(Painter&, const Rect&) {}
void ScrollPane::PaintOver(Painter& painter, const Rect& clip) { ScrollIndicator::PaintOver(painter, clip); }
