#include "gui/painter/painter.h"
#include "gui/scrolling/drop_highlight.h"

void DropHighlight::PaintOver(Painter& painter, const Rect& clip) const {
  if (rect_.width <= 0 || color_ == 0xFFFFFFFF) return;
  painter.FillRectClipped(rect_, ResolveThemeColor(color_), kAlpha, clip);
}
