// The Curve pane's keys: Left and Right walk the points, Ctrl+Left/Right
// move the selection by a grid step, plus and minus step values (Ctrl the
// only spline point's tangent lengths, Alt its angle) with the presses in a
// row one undo step, and Home brings the selection into view.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "actions/curves/move_point_events_action.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "regions/curve/curve_region.h"
#include "regions/curve/curve_scale.h"

namespace {

// These are Windows virtual-key codes, compared with the virtualKey argument of OnKey.
constexpr int kLeftKey = 0x25;
constexpr int kRightKey = 0x27;
constexpr int kHomeKey = 0x24;
constexpr int kControlKey = 0x11;
// The keypad's plus and minus have other codes, so OnKey passes those keys on to the base class.
constexpr int kPlusKey = 0xBB;   // the main keyboard's plus
constexpr int kMinusKey = 0xBD;  // and minus
constexpr std::int64_t kValueStep = 0x4000000;  // a 32nd of full scale
// MoveSelectionByGrid refuses a move to the right that would take the end of a selected event past
// this position.
constexpr std::int64_t kEndLimit = 0x1869e0000LL;
// Sixty-four steps cover the whole range StepTangent allows, from -pi/2 to pi/2.
constexpr double kAngleStep = std::numbers::pi / 64;

// Selected events of other kinds are skipped, and the result is null when no point is selected.
PointEvent* FirstSelectedCurvePoint(const Sequence& curve) {
  for (Event* e = curve.FirstEvent(); e != nullptr; e = curve.NextEvent(e))
    if (e->IsSelected() && e->Kind() == EventKind::Point) return static_cast<PointEvent*>(e);
  return nullptr;
}

}  // namespace

// Keeps one action alive across presses: keyValueAction_ serves as long as it belongs to this
// curve and this point. The result is false only when there is no selected point, and OnKey then
// passes the key on.
bool CurveRegion::StepSelectedValue(int direction) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  PointEvent* point = curve != nullptr ? FirstSelectedCurvePoint(*curve) : nullptr;
  if (point == nullptr) return false;
  // An action kept for another point has to go before Ensure runs, or Ensure could hand it back
  // and the step would move the wrong point.
  if (keyValueAction_.IsLiveIn(*curve) && &keyValueAction_.Get()->Point() != point) keyValueAction_.Forget();
  MovePointEventAction* action =
      keyValueAction_.Ensure(token, *curve, [point] { return std::make_unique<MovePointEventAction>(*point); });
  if (action == nullptr) return true;
  // The sum is 64 bits wide, so it can leave the range before it is clamped: 0x7E000000 plus one
  // step is 0x82000000 and becomes 0x80000000, and a step down from 0x02000000 ends at 0.
  const std::int64_t value = std::clamp<std::int64_t>(point->value + direction * kValueStep, 0, kFullCurveValue);
  action->MoveTo(token, *curve, point->position, static_cast<std::uint32_t>(value));
  return true;
}

// Needs exactly one selected event, and that a spline point; otherwise it returns false and
// changes nothing.
bool CurveRegion::StepTangent(int direction, bool lengths) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  PointEvent* point = curve != nullptr && curve->GetSelectedEventCount() == 1 ? FirstSelectedCurvePoint(*curve) : nullptr;
  if (point == nullptr || (point->flags & event_flags::kPointShapeMask) != CurvePainter::kSplineShape) return false;
  if (keyTangentAction_.IsLiveIn(*curve) && &keyTangentAction_.Get()->Point() != point) keyTangentAction_.Forget();
  EditSplinePointEventAction* action = keyTangentAction_.Ensure(
      token, *curve, [point] { return std::make_unique<EditSplinePointEventAction>(*point); });
  if (action == nullptr) return true;
  PointEvent& target = action->Target();
  // The target starts from the point's present handles, so the part this press does not step,
  // angle or lengths, keeps its value.
  target.handleAngle = point->handleAngle;
  target.outHandle = point->outHandle;
  target.inHandle = point->inHandle;
  if (lengths) {
    const auto step = [direction](std::uint32_t length) {
      // A tenth up and an eleventh down undo each other: 1000 grows to 1100, and 1100 less 100 is
      // 1000 again. Integer division leaves lengths below 10 unchanged on the way up and below 11
      // on the way down.
      return direction > 0 ? length + length / 10 : length - length / 11;
    };
    target.outHandle = step(point->outHandle);
    target.inHandle = step(point->inHandle);
  } else {
    const double angle = std::clamp(point->handleAngle + direction * kAngleStep, -std::numbers::pi / 2,
                                    std::numbers::pi / 2);
    target.handleAngle = static_cast<float>(angle);
  }
  action->DoRedo(token, *curve);
  return true;
}

// All selected points move by the same step or none does, which keeps the differences between
// their values.
bool CurveRegion::StepSelectedValues(int direction) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr) return false;
  const std::int64_t step = direction * kValueStep;
  for (const Event* e = curve->FirstEvent(); e != nullptr; e = curve->NextEvent(e)) {
    if (!e->IsSelected() || e->Kind() != EventKind::Point) continue;
    const std::int64_t moved = static_cast<const PointEvent*>(e)->value + step;
    // One point at its limit stops the whole step, but the key still counts as handled.
    if (moved < 0 || moved > kFullCurveValue) return true;
  }
  curve->PerformAction(token, std::make_unique<MovePointEventsAction>(token, *curve, 0, step));
  return true;
}

// Shifts by one grid length without snapping: with a step of 240, a point at 250 goes to 490 or
// 10. False, returned without a tick-based view, lets OnKey pass the key on; a move that does not
// fit is still handled.
bool CurveRegion::MoveSelectionByGrid(int direction) {
  EditorView* view = View();
  if (view == nullptr || !view->IsTickBased()) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr || curve->GetSelectedEventCount() == 0) return true;
  const std::int64_t step = GridCodeToLength(view->Grid());
  std::int64_t first = -1;
  std::int64_t latestEnd = 0;
  for (const Event* e = curve->FirstEvent(); e != nullptr; e = curve->NextEvent(e)) {
    if (!e->IsSelected()) continue;
    // The first selected event found is taken as the earliest, which relies on the curve's events
    // being in order of position.
    if (first < 0) first = e->position;
    // An event without length counts as one unit long, so a point's end lies just after its
    // position.
    latestEnd = std::max(latestEnd, e->length > 0 ? e->End() : e->position + 1);
  }
  // To the left the earliest event must not go below 0; to the right the latest end must stay
  // within kEndLimit.
  const bool fits = direction < 0 ? first >= step : latestEnd > 0 && latestEnd <= kEndLimit - step;
  if (fits) curve->PerformAction(token, std::make_unique<MovePointEventsAction>(token, *curve, direction * step, 0));
  return true;
}

// Walks outward from the selection's edge, skipping events that are not points. With points at 10,
// 20 and 30 and the first two selected, Right chooses 30 and Left stays on 10.
void CurveRegion::SelectNeighbour(int direction) {
  // Only the position leaves the locked block, so the scroll runs after the lock is released.
  std::int64_t shown = -1;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sequence* curve = EditedCurve(token);
    if (curve == nullptr) return;
    const auto isPoint = [](const Event* e) { return e != nullptr && e->Kind() == EventKind::Point; };
    Event* first = curve->FirstEvent();
    while (first != nullptr && !isPoint(first)) first = curve->NextEvent(first);
    if (first == nullptr) return;
    Event* chosen = nullptr;
    if (curve->GetSelectedEventCount() > 0) {
      Event* edge = nullptr;  // the first (Left) or last (Right) selected point
      for (Event* e = first; e != nullptr; e = curve->NextEvent(e))
        if (isPoint(e) && e->IsSelected() && (edge == nullptr || direction > 0)) edge = e;
      // If no further point follows in that direction, the edge point itself is chosen.
      chosen = edge;
      for (Event* e = edge; e != nullptr;) {
        e = direction < 0 ? curve->PreviousEvent(e) : curve->NextEvent(e);
        if (isPoint(e)) {
          chosen = e;
          break;
        }
      }
    }
    // With no point selected, either key starts at the curve's first point.
    if (chosen == nullptr) chosen = first;
    EventEditScope scope(token, *curve);
    scope.Begin();
    scope.SetFocusEvent(chosen);
    scope.Commit();
    shown = chosen->position;
  }
  if (shown >= 0) ScrollToShow(shown);
}

// Keeps a margin of a fifth of the visible length on both sides. With 1000 to 1500 visible, 1050
// scrolls the start to 950 and 1450 scrolls it to 1050, while 1300 leaves the view alone. The
// target is held at 0 on the left and at the time limit on the right.
void CurveRegion::ScrollToShow(std::int64_t position) {
  const EditorView* view = View();
  if (view == nullptr) return;
  const std::int64_t length = view->GetObjectVisibleLength();
  const std::int64_t start = view->GetObjectVisibleStart();
  const std::int64_t fifth = length / 5;
  std::int64_t target = start;
  if (position < start + fifth)
    target = std::max<std::int64_t>(0, position - fifth);
  else if (position > view->GetObjectVisibleEnd() - fifth)
    target = std::min(position + fifth - length, view->TimeLimit() - length);
  if (target != start) AnimateScrollTo(target, 0, 0);
}

void CurveRegion::ShowSelection() {
  const EditorView* view = View();
  if (view == nullptr) return;
  std::int64_t from = 0, to = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sequence* curve = EditedCurve(token);
    if (curve == nullptr || !curve->GetSelectionExtent(from, to)) return;
  }
  const std::int64_t length = view->GetObjectVisibleLength();
  std::int64_t target = from;
  // A selection shorter than the view is centred: 1000 to 1200 in a view of 800 gives a start of
  // 700. A longer one is shown from its beginning.
  if (to - from < length) target = std::max<std::int64_t>(0, (from + to) / 2 - length / 2);
  if (target != view->GetObjectVisibleStart()) AnimateScrollTo(target, 0, 0);
}

bool CurveRegion::OnKey(int virtualKey, int keyFlags) {
  if ((keyFlags & kKeyReleased) != 0) return TimelineRegion::OnKey(virtualKey, keyFlags);
  const int modifiers = keyFlags & (kKeyShift | kKeyCtrl | kKeyAlt);
  if (virtualKey == kLeftKey || virtualKey == kRightKey) {
    const int direction = virtualKey == kLeftKey ? -1 : 1;
    if (modifiers == 0) {
      SelectNeighbour(direction);
      return true;
    }
    // Ctrl with an arrow falls through to the base class when MoveSelectionByGrid declines it.
    if (modifiers == kKeyCtrl && MoveSelectionByGrid(direction)) return true;
  }
  // Shift alone is left to the base class, but Shift together with Ctrl or Alt acts as Ctrl or Alt
  // would alone.
  if ((virtualKey == kPlusKey || virtualKey == kMinusKey) && modifiers != kKeyShift && RectRef().height > 1) {
    const int direction = virtualKey == kPlusKey ? 1 : -1;
    const int own = modifiers & (kKeyCtrl | kKeyAlt);
    bool handled = false;
    if (own == kKeyCtrl || own == kKeyAlt) {
      handled = StepTangent(direction, own == kKeyCtrl);
    } else if (own == 0) {
      int selected = 0;
      {
        // The shared lock covers only the count and ends with this block, before the step methods
        // take their own exclusive lock.
        ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
        const Sequence* curve = EditedCurve(token);
        selected = curve != nullptr ? curve->GetSelectedEventCount() : 0;
      }
      if (selected == 1)
        handled = StepSelectedValue(direction);
      else if (selected > 1)
        handled = StepSelectedValues(direction);
    }
    // Ctrl and Alt together step nothing, yet the key is used up here.
    if (handled || own == (kKeyCtrl | kKeyAlt)) return true;
  }
  if (virtualKey == kHomeKey && modifiers == 0) {
    ShowSelection();
    return true;
  }
  // Only the first press of Ctrl counts, not its repeats, and the key still goes on to the base
  // class.
  if ((dragMode == kPointDrag || dragMode == kStrokeDrag) && virtualKey == kControlKey && (keyFlags & kKeyRepeat) == 0)
    SetDragging(true);
  return TimelineRegion::OnKey(virtualKey, keyFlags);
}
