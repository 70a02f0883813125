// The drags every timeline pane shares.
#include <algorithm>

#include "editor/profiles/region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "model/sequences/sequence.h"

namespace {

bool IsPositionDrag(int mode) {
  return mode == TimelineRegion::kMiddlePositionDrag || mode == TimelineRegion::kPositionDrag;
}

// The kinds whose time area the middle button locates in.
bool LocatesWithMiddleButton(RegionKind kind) {
  const int id = static_cast<int>(kind);
  return id == 3 || id == 6 || id == 7 || (id >= 10 && id <= 13);
}

}  // namespace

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

bool TimelineRegion::BeginPositionDrag(LockToken& token, std::int64_t time, bool middleButton) {
  Sequence* owner = RangeOwner(token);
  if (owner == nullptr) return false;
  dragMode = middleButton ? kMiddlePositionDrag : kPositionDrag;
  SetDragging(true);
  const TimelineServices& services = GetTimelineServices();
  if (services.beginLocateDrag) services.beginLocateDrag(*owner);
  LocateCursor(time);
  return true;
}

void TimelineRegion::LocateCursor(std::int64_t time) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* owner = RangeOwner(token);
  if (owner == nullptr) return;
  const TimelineServices& services = GetTimelineServices();
  if (services.locate)
    services.locate(*owner, time);
  else if (owner->playPosition.exchange(time) != time)
    owner->PlayPositionChanged.Emit();
}

bool TimelineRegion::OnMiddleDown(WidgetEvent& event) {
  const EditorView* view = View();
  const RegionType* descriptor = Descriptor();
  if (view == nullptr || descriptor == nullptr || !LocatesWithMiddleButton(descriptor->TypeId()) || dragMode != 0)
    return true;
  const Rect area = TimeArea();
  if (event.x < area.x || event.x >= area.Right() || event.y < 0 || event.y >= view->RectRef().height) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (view->GetEditedObject(token) == nullptr) return true;
  if (BeginPositionDrag(token, view->ColumnTime(event.x), true)) SetCapture();
  return true;
}

bool TimelineRegion::OnMiddleUp(WidgetEvent& /*event*/) {
  if (dragMode == kMiddlePositionDrag) EndDrag();
  return true;
}

bool TimelineRegion::OnMouseMove(WidgetEvent& event) {
  const EditorView* view = View();
  if (view == nullptr) return false;
  if (dragMode == kHeaderResizeDrag) {
    UpdateHeaderResize(event.x);
    return true;
  }
  if (IsPositionDrag(dragMode)) {
    LocateCursor(view->ColumnTime(event.x));
    return true;
  }
  return false;
}

void TimelineRegion::CancelDrag() {
  if (dragging_ && dragMode == kHeaderResizeDrag) {
    if (EditorView* view = View()) view->SetLeftPaneWidth(pressHeaderWidth_);
  }
  if (IsPositionDrag(dragMode)) {
    // The play position stays where the drag left it, without a restart.
    if (const auto& cancel = GetTimelineServices().cancelLocateDrag) cancel();
    SetDragging(false);
    dragMode = 0;
  }
  EndDrag();
}

void TimelineRegion::EndDrag() {
  if (IsPositionDrag(dragMode)) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (Sequence* owner = RangeOwner(token))
      if (const auto& end = GetTimelineServices().endLocateDrag) end(token, *owner);
  }
  const bool captured = Widget::Captured() == this;
  SetDragging(false);
  dragMode = 0;
  if (captured) ReleaseCapture();
  ReleaseHighlight();
}
