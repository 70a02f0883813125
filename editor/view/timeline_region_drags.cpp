// The drags every timeline pane shares.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"

bool TimelineRegion::IsOnHeaderEdge(Point point) const {
  const EditorView* view = View();
  if (view == nullptr) return false;
  const int width = view->LeftPaneWidth();
  return point.x >= width - kMinHeaderWidth && point.x < width && point.y >= 0 && point.y < RectRef().height;
}

void TimelineRegion::BeginHeaderResize(Point point) {
  const EditorView* view = View();
  if (view == nullptr) return;
  dragMode = kHeaderResizeDrag;
  pressHeaderWidth_ = view->LeftPaneWidth();
  pressPoint_ = point;
  SetCapture();
  SetDragging(true);
}

void TimelineRegion::UpdateHeaderResize(int x) {
  EditorView* view = View();
  if (view == nullptr || dragMode != kHeaderResizeDrag) return;
  view->SetLeftPaneWidth(std::max(kMinHeaderWidth, pressHeaderWidth_ + x - pressPoint_.x));
}

void TimelineRegion::CancelDrag() {
  if (dragging_ && dragMode == kHeaderResizeDrag) {
    if (EditorView* view = View()) view->SetLeftPaneWidth(pressHeaderWidth_);
  }
  EndDrag();
}

void TimelineRegion::EndDrag() {
  const bool captured = Widget::Captured() == this;
  SetDragging(false);
  dragMode = 0;
  if (captured) ReleaseCapture();
  ReleaseHighlight();
}
