// The Curve pane's drags: one point moved (a live "Move point event"), a
// spline point's tangent pulled by its handle, the selection moved or
// copied on release with a feedback frame meanwhile, the sweep and the
// rectangle that select, the pen's stroke and the eraser's.
#include <algorithm>
#include <cmath>
#include <memory>

#include "actions/curves/move_point_events_action.h"
#include "actions/curves/transform_to_spline_curve_action.h"
#include "actions/events/delete_events_action.h"
#include "editor/view/edit_tools.h"
#include "editor/view/editor_view.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/curve/curve_region.h"
#include "regions/curve/curve_scale.h"

namespace {

constexpr ColorValue kRectangleColor = 0x04000000;
constexpr ColorValue kMoveFrameColor = 0xFFFFFFFF;
// How far a moved point's mark reaches past the move's frame.
constexpr int kMarkReach = 3;
// This is the largest value an unsigned 32-bit number holds, and DragTangent stores the handle
// length as one. Capping at it first keeps the cast from double defined.
constexpr double kLongest = 4294967295.0;  // a handle's length and time reach

// A nonzero bundle means the event is selected through its bundle, so the other events carrying
// that number come along. Zero means the event stands alone.
void SelectWithLane(EventEditScope& scope, Event* event) {
  if (event->bundle != 0)
    scope.SelectBundle(event->bundle, true);
  else
    scope.SetSelected(event, true);
}

// A selected event's end for a move: its length, or the tick after it.
std::int64_t MoveEnd(const Event& e) { return e.length > 0 ? e.End() : e.position + 1; }

}  // namespace

// Without a parameter the default is 0, so callers need no null check of their own.
std::uint32_t CurveRegion::DefaultValue(const LockToken& token) const {
  const Parameter* parameter = CurveParameter(token);
  return parameter != nullptr ? parameter->GetDefaultValue(CurveDevice(token)) : 0;
}

// Ctrl makes the row irrelevant: the result is the parameter's default wherever the pointer
// stands.
std::uint32_t CurveRegion::PointerValue(const LockToken& token, int row, bool ctrl) const {
  return ctrl ? DefaultValue(token) : CurveValueAtRow(row, RectRef().height);
}

// The single-point drags make their live action from the pending point
// while the history still stands where the press left it; once it moved
// on, the drag ends.
template <class Action>
static Action* LiveFromPending(LockToken& token, Sequence& curve, CurvePress& press, LiveAction<Action>& live) {
  // After the first move the action is live and is simply returned again. The pending point
  // matters only for the first call of a drag.
  if (live.IsLiveIn(curve)) return live.Get();
  PointEvent* pending = press.pending;
  // The pending point is used up before it is checked, so a failed attempt is not repeated on the
  // next move.
  press.pending = nullptr;
  // The pending pointer was taken at the press. If the history has moved on since, the point may
  // be gone, so the stamp is compared before the pointer is dereferenced.
  if (pending == nullptr || curve.History().CurrentStamp() != press.pendingStamp) {
    live.Forget();
    return nullptr;
  }
  return live.Perform(token, curve, std::make_unique<Action>(*pending));
}

// Each move edits the one live action instead of performing another. A null action means the
// history moved on during the drag, and the drag stops there.
void CurveRegion::DragPoint(std::int64_t viewTime, int row, bool ctrl) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr) return;
  MovePointEventAction* action = LiveFromPending(token, *curve, press_, moveAction_);
  if (action == nullptr) {
    EndDrag();
    return;
  }
  // A horizontal lock lets only the time change, so the value comes from the press anchor. The
  // vertical lock below does the reverse. A time before the curve's start becomes 0.
  const std::uint32_t value = HorizontalLock() ? press_.anchorValue : PointerValue(token, row, ctrl);
  const std::int64_t time =
      VerticalLock() ? press_.anchorTime : std::max<std::int64_t>(View()->FromViewTime(token, viewTime), 0);
  action->MoveTo(token, *curve, time, value);
}

void CurveRegion::DragTangent(std::int64_t viewTime, int row) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  const int h = RectRef().height;
  // The row scale further down divides by h - 1, so a pane of one row or less has to leave here.
  if (curve == nullptr || h <= 1) return;
  EditSplinePointEventAction* action = LiveFromPending(token, *curve, press_, tangentAction_);
  if (action == nullptr) {
    EndDrag();
    return;
  }
  const PointEvent& point = action->Point();
  const std::int64_t at = point.position;
  const std::int64_t t = View()->FromViewTime(token, viewTime);
  // The value distance in units of 32768, the time distance in ticks.
  const double dv = double(CurveRowOfValue(point.value, h) - row) * 65536.0 / double(h - 1);
  const bool forward = dragMode == kForwardTangentDrag;
  // Time counts only on the handle's own side of the point. With the point at 960 and the pointer
  // at 900, a forward handle gets dt = 0 and stands upright instead of folding back.
  const double dt = std::min(double(forward ? std::max(t, at) - at : at - std::min(t, at)), kLongest);
  // With h = 129 one row is 65536 / 128 = 512. A pointer 6 rows above the point and 4096 ticks
  // from it gives dv = 3072, dt = 4096 and a length of 5120, hence asin(0.6), about 0.64 radians.
  const double length = std::min(std::trunc(std::sqrt(dv * dv + dt * dt)), kLongest);
  // Truncating the length can leave it shorter than dv: dv = 100.7 with dt = 0 gives 100 and a
  // ratio of 1.007, which asin does not accept without the clamp. A zero length skips the
  // division.
  const double angle = length > 0 ? std::asin(std::clamp(dv / length, -1.0, 1.0)) : 0.0;
  PointEvent& target = action->Target();
  // Both handles share this one angle. Raising the backward handle tilts the tangent down towards
  // the right, hence the changed sign. Only the pulled side's length is written; the other keeps
  // its own.
  target.handleAngle = static_cast<float>(forward ? angle : -angle);
  (forward ? target.outHandle : target.inHandle) = static_cast<std::uint32_t>(length);
  action->DoRedo(token, *curve);
}

// Runs once per drag, on the first move that counts, and records the time and value bounds that
// the later moves and the release work from. The measured flag is set first, so a missing curve is
// not looked up again on each move.
void CurveRegion::MeasureSelection() {
  press_.measured = true;
  press_.hasSelection = false;
  SetDragging(true);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr) return;
  // A pressed point that was unselected at the press and still is joins the selection before
  // measuring, so that it counts in the bounds.
  if (press_.pressed != nullptr && !press_.pressedWasSelected && !press_.pressed->IsSelected()) {
    EventEditScope scope(token, *curve);
    scope.Begin();
    SelectWithLane(scope, press_.pressed);
    scope.Commit();
  }
  // The bounds start inverted, full scale as lowest and 0 as highest, so the first point found
  // sets both.
  press_.lowest = kFullCurveValue;
  press_.highest = 0;
  for (const Event* e = curve->FirstEvent(); e != nullptr; e = curve->NextEvent(e)) {
    if (!e->IsSelected()) continue;
    // hasSelection also marks the first selected event, whose times are taken as they are. It may
    // be set only after both bounds have been read.
    press_.earliest = press_.hasSelection ? std::min(press_.earliest, e->position) : e->position;
    press_.latest = press_.hasSelection ? std::max(press_.latest, MoveEnd(*e)) : MoveEnd(*e);
    press_.hasSelection = true;
    // Selected events that are not points widen the time span but have no value to measure.
    if (e->Kind() != EventKind::Point) continue;
    const std::int64_t value = static_cast<const PointEvent*>(e)->value;
    press_.lowest = std::min(press_.lowest, value);
    press_.highest = std::max(press_.highest, value);
  }
  if (!press_.hasSelection) return;
  // If no point was among the selected events, the bounds are still inverted. This brings both to
  // 0, which leaves an upward offset free up to full scale.
  press_.lowest = std::min(press_.lowest, press_.highest);
  SetSlideSpan(press_.anchorTime, press_.earliest, press_.latest, 0, {0, 0, 0, 0});
  SnapToGridAt(token, View()->ToViewTime(token, press_.earliest));
}

// The preview and the release both take their offsets from here, so the points land where the
// frame showed them. Shift is read from the last mouse move, even when the call comes from the
// release.
void CurveRegion::UpdateSelectionOffsets(LockToken& token, std::int64_t viewTime, int row) {
  UpdateSlideOffset(token, viewTime, 0, (press_.moveFlags & kEventShift) != 0);
  if (HorizontalLock()) {
    press_.valueOffset = 0;
    return;
  }
  const std::int64_t wanted = std::int64_t{CurveValueAtRow(row, RectRef().height)} - press_.anchorValue;
  // The whole selection stops when its lowest point reaches 0 or its highest reaches full scale,
  // so its shape is kept. With lowest 200 and highest 50 below full scale, a wanted -300 becomes
  // -200 and +80 becomes 50. The inner max keeps the upper limit from falling below the lower one,
  // which std::clamp forbids.
  press_.valueOffset = std::clamp(wanted, -press_.lowest, std::max(-press_.lowest, kFullCurveValue - press_.highest));
}

// Only the frame moves here, so a shared lock is enough; the events change at the release, in
// FinishSelectionMove.
void CurveRegion::DragSelection(std::int64_t viewTime, int row) {
  if (!press_.hasSelection) return;
  const EditorView* view = View();
  const int h = RectRef().height;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateSelectionOffsets(token, viewTime, row);
  const int left = view->ObjectTimeToXClamped(token, press_.earliest + TimeOffset());
  const int right = view->ObjectTimeToXClamped(token, press_.latest + TimeOffset());
  // Rows grow downwards, so the highest value gives the top edge. The clamped offset keeps both
  // sums from going negative before the unsigned cast.
  const int top = CurveRowOfValue(static_cast<std::uint32_t>(press_.highest + press_.valueOffset), h);
  const int bottom = CurveRowOfValue(static_cast<std::uint32_t>(press_.lowest + press_.valueOffset), h);
  // Invalidated once for the frame's old place and, after the feedback has moved, once more for
  // the new one. Dropping either call would leave stale marks or miss new ones.
  InvalidateMovePreview();
  DrawDragFeedback({left, top, right - left + 1, bottom - top + 1}, kMoveFrameColor);
  InvalidateMovePreview();
}

void CurveRegion::InvalidateMovePreview() {
  Rect frame;
  if (dragMode != kSelectionDrag || !DragRect(frame)) return;
  // The marks of points on the frame's edge stick out of it, so the area grows on every side: a
  // frame 10 wide is invalidated 16 wide.
  Invalidate({frame.x - kMarkReach, frame.y - kMarkReach, frame.width + 2 * kMarkReach, frame.height + 2 * kMarkReach});
}

void CurveRegion::FinishSelectionMove(std::int64_t viewTime, int row, bool ctrl) {
  if (!press_.hasSelection) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr) return;
  UpdateSelectionOffsets(token, viewTime, row);
  const std::int64_t timeOffset = TimeOffset();
  const std::int64_t valueOffset = press_.valueOffset;
  // A selection dropped where it started performs no action. With Ctrl this also avoids copies
  // lying exactly on their originals.
  if (timeOffset == 0 && valueOffset == 0) return;
  if (!ctrl) {
    curve->PerformAction(token, std::make_unique<MovePointEventsAction>(token, *curve, timeOffset, valueOffset));
    return;
  }
  // The copies come in selected, the dragged points stay where they were.
  auto copies = std::make_unique<AddEventSetAction>(token, *curve, timeOffset, valueOffset);
  {
    // The copy action is given the curve and no list of events, so it is built before the
    // selection is cleared. Clearing precedes performing it, or the originals would stay selected
    // beside the copies.
    EventEditScope scope(token, *curve);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  curve->PerformAction(token, std::move(copies));
}

// Selects the points between the last pointer time and this one, both included, so a fast pointer
// skips none: moves seen at 100 and then 400 cover 100 to 400. Sweeping back deselects nothing.
void CurveRegion::SweepSelect(std::int64_t viewTime) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr) return;
  const std::int64_t time = View()->FromViewTime(token, viewTime);
  // The first move of a sweep has no earlier time and covers just its own tick.
  const std::int64_t previous = press_.hasSweepTime ? press_.sweepTime : time;
  press_.hasSweepTime = true;
  press_.sweepTime = time;
  const std::int64_t from = std::min(previous, time), to = std::max(previous, time);
  EventEditScope scope(token, *curve);
  scope.Begin();
  for (Event* e = curve->FirstEvent(); e != nullptr && e->position <= to; e = curve->NextEvent(e))
    if (e->Kind() == EventKind::Point && !e->IsSelected() && e->position >= from) SelectWithLane(scope, e);
  scope.Commit();
}

void CurveRegion::ShowRectangle(std::int64_t viewTime, int row) {
  const EditorView* view = View();
  SetDragging(true);
  SetHighlightRect(view->TimeToXClamped(DragStartTime()), press_.row, view->TimeToXClamped(viewTime), row,
                   kRectangleColor);
}

// The time range excludes its end while the value range includes both ends. A drag from 480 back
// to 0 takes a point at 0 but not one at 480.
void CurveRegion::SelectRectangle(std::int64_t viewTime, int row) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  EditorView* view = View();
  if (curve == nullptr) return;
  const int h = RectRef().height;
  const std::int64_t a = view->FromViewTime(token, DragStartTime());
  const std::int64_t b = view->FromViewTime(token, SnapTime(token, viewTime, false));
  const std::int64_t from = std::min(a, b), to = std::max(a, b);
  const std::uint32_t v0 = CurveValueAtRow(press_.row, h), v1 = CurveValueAtRow(row, h);
  // A lower row means a larger value, and the drag may go either way, so the two values are put in
  // order before comparing.
  const std::uint32_t low = std::min(v0, v1), high = std::max(v0, v1);
  std::vector<Event*> inside;
  EventEditScope scope(token, *curve);
  scope.Begin();
  for (Event* e = curve->FirstEvent(); e != nullptr && e->position < to; e = curve->NextEvent(e)) {
    if (e->Kind() != EventKind::Point || e->position < from) continue;
    const std::uint32_t value = static_cast<const PointEvent*>(e)->value;
    if (value < low || value > high) continue;
    SelectWithLane(scope, e);
    // Selecting through a bundle may reach events outside the rectangle. This list holds only the
    // points inside it, and it is what the eraser's delete receives.
    inside.push_back(e);
  }
  scope.Commit();
  if (!inside.empty() && view->EffectiveTool() == edit_tool::kEraser)
    curve->PerformAction(token, DeleteEventsAction::FromList(*curve, std::move(inside)));
}

// Called under the caller's exclusive lock, first by the press and then by every move. Ensure
// makes the action on the first call, and the later points go into the same one.
void CurveRegion::DrawStroke(LockToken& token, std::int64_t viewTime, int row, bool ctrl) {
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr || RectRef().height <= 1) return;
  DrawCurveAction* action =
      strokeAction_.Ensure(token, *curve, [] { return std::make_unique<DrawCurveAction>(); });
  if (action == nullptr) return;
  const std::int64_t time = std::max<std::int64_t>(View()->FromViewTime(token, viewTime), 0);
  // Only the bar mode draws steps. A spline stroke is drawn linear too and becomes a spline in
  // FinishStroke.
  const std::uint8_t shape = drawMode_ == CurveDrawMode::kBar ? CurvePainter::kStepShape : CurvePainter::kLinearShape;
  action->DrawPoint(token, *curve, time, PointerValue(token, row, ctrl), shape);
}

// Has to run before ForgetActions, since it works on the live stroke. A spline stroke is converted
// by a second action over the touched time range; the other modes have their points thinned within
// the stroke's own action.
void CurveRegion::FinishStroke(LockToken& token) {
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr || !strokeAction_.IsLiveIn(*curve)) return;
  DrawCurveAction* action = strokeAction_.Get();
  if (drawMode_ != CurveDrawMode::kSpline) {
    action->ThinPoints(token, *curve);
    return;
  }
  const TouchedRange& touched = action->Touched();
  if (!touched.Empty())
    curve->PerformAction(token, std::make_unique<TransformToSplineCurveAction>(token, *curve, touched.start, touched.end));
}

// Only the pointer's time is passed on, so its row plays no part in what is erased.
void CurveRegion::EraseStroke(std::int64_t viewTime) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr) return;
  RemoveEventSetAction* action =
      eraseAction_.Ensure(token, *curve, [] { return std::make_unique<RemoveEventSetAction>(); });
  if (action != nullptr) action->EraseTo(token, *curve, View()->FromViewTime(token, viewTime));
}
