// The range drags every timeline pane shares: the time drag, the segment,
// loop and punch drags, and the system drag box they wait for.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/sequence.h"

// The range from the drag's start time, its start and its end (each
// moving the other end along when it would be passed, and clamped at 0).
struct TimelineRegion::RangeDragSetters {
  // The first of three consecutive drag modes: UpdateOwnerRangeDrag subtracts it from dragMode and
  // takes 0 as the whole range, 1 as its start and 2 as its end.
  int firstMode;
  void (Sequence::*range)(LockToken&, std::int64_t, std::int64_t);
  void (Sequence::*start)(LockToken&, std::int64_t);
  void (Sequence::*end)(LockToken&, std::int64_t);
};

namespace {

constexpr TimelineRegion::RangeDragSetters kLoopSetters{TimelineRegion::kLoopRangeDrag, &Sequence::SetLoopRange, &Sequence::SetLoopStart,
                                    &Sequence::SetLoopEnd};
constexpr TimelineRegion::RangeDragSetters kPunchSetters{TimelineRegion::kPunchRangeDrag, &Sequence::SetPunchRange,
                                     &Sequence::SetPunchStart, &Sequence::SetPunchEnd};

}  // namespace

// Shift gives the box at once, without waiting for the pointer to pass the drag threshold. Once
// dragging_ is set, coming back near the press keeps the box.
bool TimelineRegion::HasLeftDragBox(const WidgetEvent& event) const {
  return dragging_ || (event.flags & kEventShift) != 0 || IsBeyondDragThreshold({event.x, event.y});
}

void TimelineRegion::BeginTimeDrag(LockToken& token, Point point) {
  const EditorView* view = View();
  if (view == nullptr) return;
  // Set before the snap, because SnapTime chooses its snapping rules by dragMode.
  dragMode = kTimeDrag;
  startTime_ = SnapTime(token, view->ColumnTime(point.x), false);
  SetHoverEvent(token, nullptr);
  BeginMouseDrag(point);
}

void TimelineRegion::StartRangeDrag(LockToken& token, int mode, Point point) {
  BeginTimeDrag(token, point);
  // BeginTimeDrag returns early without a view, so the mode is replaced only when kTimeDrag is in
  // place. The start time has been snapped under kTimeDrag by then.
  if (dragMode == kTimeDrag) dragMode = mode;
}

void TimelineRegion::BeginSegmentDrag(Point point) {
  EditorView* view = View();
  if (view == nullptr) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sequence* edited = view->GetEditedObject(token);
    if (edited == nullptr) return;
    // An old selection is emptied at the press, not at the first move.
    if (edited->GetSelectionEnd() > edited->GetSelectionStart()) edited->SetSelectionRange(token, 0, 0);
    dragMode = kNewSegmentDrag;
    // Kept in the edited object's time, unlike startTime_, which stays in view time;
    // UpdateSegmentDrag converts the pointer's time the same way before pairing the two.
    anchorTime_ = view->FromViewTime(token, SnapTime(token, view->ColumnTime(point.x), false));
  }
  BeginMouseDrag(point);
}

void TimelineRegion::UpdateSegmentDrag(std::int64_t viewTime) {
  EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* edited = view->GetEditedObject(token);
  if (edited == nullptr) return;
  SetDragging(true);
  const std::int64_t time = view->FromViewTime(token, viewTime);
  switch (dragMode) {
    case kNewSegmentDrag:
      edited->SetSelectionRange(token, anchorTime_, time);
      break;
    case kSegmentStartDrag:
      edited->SetSelectionStart(token, time);
      break;
    case kSegmentEndDrag:
      edited->SetSelectionEnd(token, time);
      break;
    default:
      break;
  }
}

void TimelineRegion::UpdateLoopDrag(std::int64_t viewTime) { UpdateOwnerRangeDrag(kLoopSetters, viewTime); }

void TimelineRegion::UpdatePunchDrag(std::int64_t viewTime) { UpdateOwnerRangeDrag(kPunchSetters, viewTime); }

void TimelineRegion::UpdateOwnerRangeDrag(const RangeDragSetters& setters, std::int64_t viewTime) {
  // With dragMode one above firstMode, step is 1 and just the start is set. The mode of some other
  // drag falls outside 0 to 2 and changes nothing.
  const int step = dragMode - setters.firstMode;
  if (step < 0 || step > 2) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* owner = RangeOwner(token);
  if (owner == nullptr) return;
  SetDragging(true);
  // The press time goes first even when the pointer has moved to the left of it, so viewTime may
  // be the smaller value.
  if (step == 0)
    (owner->*setters.range)(token, startTime_, viewTime);
  else
    (owner->*(step == 1 ? setters.start : setters.end))(token, viewTime);
}
