// The drags every timeline pane shares.
#include <algorithm>
#include <cmath>

#include "editor/profiles/region_type.h"
#include "editor/view/auto_scroll_speed.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "engine/transport/transport_controller.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/sequence.h"

namespace {

// Both modes move the play position with the pointer, so moving, cancelling and ending treat them
// alike. They differ in how they finish: OnMiddleUp ends the middle-button mode and leaves the
// other one running.
bool IsPositionDrag(int mode) {
  return mode == TimelineRegion::kMiddlePositionDrag || mode == TimelineRegion::kPositionDrag;
}

// The kinds whose time area the middle button locates in.
bool LocatesWithMiddleButton(RegionKind kind) {
  const int id = static_cast<int>(kind);
  return id == 3 || id == 6 || id == 7 || (id >= 10 && id <= 13);
}

}  // namespace

// The grip is the last kMinHeaderWidth pixels of the header column. The column at LeftPaneWidth()
// itself is already outside it.
bool TimelineRegion::IsOnHeaderEdge(Point point) const {
  const EditorView* view = View();
  if (view == nullptr) return false;
  const int width = view->LeftPaneWidth();
  return point.x >= width - kMinHeaderWidth && point.x < width && point.y >= 0 && point.y < RectRef().height;
}

// Keeps the width and the point at the press: UpdateHeaderResize measures from them, and
// CancelDrag puts the width back.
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
  // The width is worked out from the press each time, so moves do not add up rounding or clamping.
  // Pressed at x 100 with a width of 120, a pointer at x 130 gives 150. Only the lower limit is
  // applied here.
  view->SetLeftPaneWidth(std::max(kMinHeaderWidth, pressHeaderWidth_ + x - pressPoint_.x));
}

// Returns false with nothing changed when there is no range owner. The caller then must not start
// mouse tracking.
bool TimelineRegion::BeginPositionDrag(LockToken& token, std::int64_t time, bool middleButton) {
  Sequence* owner = RangeOwner(token);
  if (owner == nullptr) return false;
  dragMode = middleButton ? kMiddlePositionDrag : kPositionDrag;
  SetDragging(true);
  const TimelineServices& services = GetTimelineServices();
  // The service hears of the drag before the first locate, so that locate already belongs to the
  // drag.
  if (services.beginLocateDrag) services.beginLocateDrag(*owner);
  LocateCursor(time);
  return true;
}

void TimelineRegion::BeginViewDrag(Point point, int tool) {
  EditorView* view = View();
  if (view == nullptr) return;
  // CancelDrag restores this range, so it has to be read before the zoom drag can change it.
  pressViewStart_ = view->GetVisibleStart();
  pressViewEnd_ = view->GetVisibleEnd();
  dragMode = kViewDrag;
  // The vertical variant leaves horizontal auto-scroll off, since here the moves themselves change
  // the visible range through ZoomByDrag.
  BeginMouseDragVertical(point);
  SetDragging(true);
  // The view takes the point in its own coordinates, so the pane's origin is added here and again
  // in DragView.
  view->BeginZoomDrag({RectRef().x + point.x, RectRef().y + point.y}, tool);
}

void TimelineRegion::LocateAndPlay(std::int64_t time) {
  const auto& transport = GetEditorCommandServices().transport;
  TransportController* controller = transport ? transport() : nullptr;
  if (controller == nullptr) {
    // Without a controller this only locates. LocateCursor takes its own shared lock, which is why
    // this branch comes before the exclusive guard.
    LocateCursor(time);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* owner = RangeOwner(token);
  if (owner == nullptr) return;
  controller->SetPosition(owner, time);
  // The toggle is reached only for a stopped owner; one that is already playing just continues
  // from the new position.
  if (!owner->IsPlaying()) controller->TogglePlay(token, owner, false);
}

void TimelineRegion::DragView(Point point) {
  if (EditorView* view = View()) view->ZoomByDrag({RectRef().x + point.x, RectRef().y + point.y});
}

void TimelineRegion::LocateCursor(std::int64_t time) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* owner = RangeOwner(token);
  if (owner == nullptr) return;
  const TimelineServices& services = GetTimelineServices();
  // Without a locate service the position is swapped in directly, and listeners are told only if
  // the old value differed, so repeated moves within one column stay silent.
  if (services.locate)
    services.locate(*owner, time);
  else if (owner->playPosition.exchange(time) != time)
    owner->PlayPositionChanged.Emit();
}

// Returns true on every path, whether or not a drag starts. A drag already in progress is left
// alone.
bool TimelineRegion::OnMiddleDown(WidgetEvent& event) {
  const EditorView* view = View();
  const RegionType* descriptor = Descriptor();
  if (view == nullptr || descriptor == nullptr || !LocatesWithMiddleButton(descriptor->TypeId()) || dragMode != 0)
    return true;
  const Rect area = TimeArea();
  if (event.x < area.x || event.x >= area.Right() || event.y < 0 || event.y >= view->RectRef().height) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (view->GetEditedObject(token) == nullptr) return true;
  // Shift locates to the very column.
  std::int64_t time = view->ColumnTime(event.x);
  if ((event.flags & kEventShift) == 0) time = SnapTime(token, time, true);
  // The mouse is captured only once the position drag has begun, so a missing owner leaves no
  // capture behind.
  if (BeginPositionDrag(token, time, true)) BeginMouseDrag({event.x, event.y});
  return true;
}

bool TimelineRegion::OnMiddleUp(WidgetEvent& /*event*/) {
  if (dragMode == kMiddlePositionDrag) EndDrag();
  return true;
}

bool TimelineRegion::OnMouseMove(WidgetEvent& event) {
  const EditorView* view = View();
  if (view == nullptr) return false;
  // Stored before any mode is looked at, because AutoScrollStep measures from this point and
  // replays it as a move.
  dragPointer_ = {event.x, event.y};
  if (dragMode == kViewDrag) {
    DragView({event.x, event.y});
    return true;
  }
  if (dragMode == kHeaderResizeDrag) {
    UpdateHeaderResize(event.x);
    return true;
  }
  if (IsPositionDrag(dragMode)) {
    // Moves of a position drag take the column's time unsnapped; in OnMiddleDown only the press is
    // snapped.
    LocateCursor(view->ColumnTime(event.x));
    return true;
  }
  // These tests rely on the order of the mode constants: a new mode placed between the first and
  // last of a group becomes part of that group.
  const bool segment = dragMode >= kNewSegmentDrag && dragMode <= kSegmentEndDrag;
  const bool punch = dragMode >= kPunchRangeDrag && dragMode <= kPunchOutDrag;
  const bool loop = dragMode >= kLoopRangeDrag && dragMode <= kLoopEndDrag;
  if (!segment && !punch && !loop) return false;
  // Until the pointer leaves the drag box, a press is only a press.
  if (!HasLeftDragBox(event)) return true;
  std::int64_t time = view->ColumnTime(event.x);
  {
    // The inner block ends the shared lock before the update methods run, so they are called
    // without a guard from here.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if ((event.flags & kEventShift) == 0) time = SnapTime(token, time, false);
  }
  if (segment)
    UpdateSegmentDrag(time);
  else if (punch)
    UpdatePunchDrag(time);
  else
    UpdateLoopDrag(time);
  return true;
}

// Undoes what the current mode changed, then leaves the common cleanup to EndDrag.
void TimelineRegion::CancelDrag() {
  if (dragMode == kViewDrag) {
    if (EditorView* view = View()) view->SetTimeRange(pressViewStart_, pressViewEnd_);
  }
  if (dragging_ && dragMode == kHeaderResizeDrag) {
    if (EditorView* view = View()) view->SetLeftPaneWidth(pressHeaderWidth_);
  }
  if (IsPositionDrag(dragMode)) {
    // The play position stays where the drag left it, without a restart.
    if (const auto& cancel = GetTimelineServices().cancelLocateDrag) cancel();
    SetDragging(false);
    // Clearing the mode here keeps EndDrag from also calling endLocateDrag for a drag that was
    // just cancelled.
    dragMode = 0;
  }
  if (dragging_ && dragMode == kNewSegmentDrag) {
    // The segment being drawn goes.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    const EditorView* view = View();
    if (Sequence* edited = view != nullptr ? view->GetEditedObject(token) : nullptr)
      edited->SetSelectionRange(token, 0, 0);
  }
  EndDrag();
}

void TimelineRegion::EndDrag() {
  if (IsPositionDrag(dragMode)) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (Sequence* owner = RangeOwner(token))
      if (const auto& end = GetTimelineServices().endLocateDrag) end(token, *owner);
  }
  // The mode is cleared before the capture is released, so a handler that runs because of the
  // release finds no drag in progress.
  const bool captured = Widget::Captured() == this;
  SetDragging(false);
  dragMode = 0;
  if (captured) ReleaseCapture();
  ReleaseHighlight();
  StopAutoScroll();
}

void TimelineRegion::BeginMouseDrag(Point point) {
  BeginMouseDragVertical(point);
  // Set after the call, because BeginMouseDragVertical clears the flag.
  horizontalAutoScroll_ = true;
}

void TimelineRegion::BeginMouseDragVertical(Point point) {
  if (Widget::Captured() != this) SetCapture();
  pressPoint_ = point;
  SetDragOrigin(point);
  dragPointer_ = point;
  horizontalAutoScroll_ = false;
  // Starts the clock at the press, so the first auto-scroll step counts only time spent in this
  // drag.
  lastAutoScrollMs_ = NowMs();
  if (Signal* heartbeat = GetTimelineServices().heartbeat) {
    autoScrollListener.ConnectTo(*heartbeat);
    autoScrollListener.Post();
  }
}

void TimelineRegion::StopAutoScroll() {
  horizontalAutoScroll_ = false;
  autoScrollListener.DisconnectFromAll();
  // BeginMouseDragVertical also posts the listener once, so disconnecting alone could leave that
  // request pending after the drag.
  autoScrollListener.CancelPending();
}

void TimelineRegion::AutoScrollStep() {
  EditorView* view = View();
  if (view == nullptr || dragMode == 0) return;
  const TimelineServices& services = GetTimelineServices();
  const std::uint32_t now = NowMs();
  // Unsigned subtraction gives the right interval even when the millisecond counter wraps between
  // two steps.
  const std::uint32_t elapsed = now - lastAutoScrollMs_;
  const int band = services.dragScrollWidth ? services.dragScrollWidth() : 14;
  const int speed = services.dragScrollPixelsPerSecond ? services.dragScrollPixelsPerSecond() : 500;
  const auto pixels = [&](int distance) { return AutoScrollPixels(distance, band, speed, elapsed); };
  bool scrolled = false;
  bool tooSmall = false;
  const Rect area = TimeArea();
  if (horizontalAutoScroll_ && area.width >= 1) {
    int direction = 0;
    int distance = 0;
    if (dragPointer_.x < area.x) {
      direction = -1;
      // Both sides count the first pixel outside as distance 1: for an area from 100 with width
      // 400, x 99 and x 500 both give 1.
      distance = area.x - dragPointer_.x;
    } else if (dragPointer_.x >= area.Right()) {
      direction = 1;
      distance = dragPointer_.x - (area.Right() - 1);
    }
    if (direction != 0) {
      const double amount = pixels(distance);
      if (amount >= 1.0) {
        const std::int64_t length = view->GetVisibleLength();
        // Turns pixels into time at the current zoom: 20 pixels of a 400 pixel area showing 8000
        // units shift by 400. Start and end move together, so the visible length stays the same.
        const auto shift = static_cast<std::int64_t>(amount * static_cast<double>(length) / area.width);
        const std::int64_t start = view->GetVisibleStart() + direction * shift;
        scrolled = view->SetTimeRange(start, start + length) || scrolled;
      } else {
        tooSmall = true;
      }
    }
  }
  const int height = RectRef().height;
  // Signed distance outside the pane, 0 inside. With a height of 200, y -1 gives -1 and y 200
  // gives 1.
  const int vertical = dragPointer_.y < 0 ? dragPointer_.y : (dragPointer_.y >= height ? dragPointer_.y - height + 1 : 0);
  if (vertical != 0) {
    const double amount = pixels(std::abs(vertical));
    if (amount >= 1.0)
      scrolled = ScrollVerticalByPixels((vertical < 0 ? -1 : 1) * static_cast<int>(amount)) || scrolled;
    else
      tooSmall = true;
  }
  // When the step came to less than a pixel, the old time is kept so that elapsed grows until a
  // whole pixel is due. Otherwise the clock moves on, so time spent inside the pane is not saved
  // up for a later jump.
  if (scrolled || !tooSmall) lastAutoScrollMs_ = now;
  if (scrolled) {
    // The drag follows the pointer over what moved under it.
    WidgetEvent move;
    move.x = dragPointer_.x;
    move.y = dragPointer_.y;
    OnMouseMove(move);
  }
}
