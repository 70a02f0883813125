#include "gui/scrolling/drop_highlight.h"

#include "gui/widgets/widget.h"

void DropHighlight::Set(Widget& view, const void* owner, const Rect& rect, ColorValue color) {
  owner_ = owner;
  if (rect == rect_) {
    if (color == color_) return;
    color_ = color;
    if (rect_.width > 0) view.Invalidate(rect_);
    return;
  }
  color_ = color;
  if (rect_.width > 0) view.Invalidate(rect_);
  rect_ = rect;
  if (rect_.width > 0) view.Invalidate(rect_);
}
