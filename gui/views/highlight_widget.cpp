#include "gui/views/highlight_widget.h"

void HighlightWidget::PaintOver(Painter& painter, const Rect& clip) { highlight_.PaintOver(painter, clip); }

void HighlightWidget::SetDropHighlight(const void* owner, const Rect& rect, ColorValue color) {
  highlight_.Set(*this, owner, rect, color);
}
