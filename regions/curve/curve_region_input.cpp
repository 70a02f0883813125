// The Curve pane's pointer input: a click on a point selects it (Ctrl
// toggles it, the eraser deletes it), the pencil's stroke over the rest
// draws points (mode 36, one "Draw curve" step finished on release), the
// segment drag of the base, a right press that takes a stroke back, and
// the cursors.
#include <algorithm>
#include <memory>

#include "actions/curves/draw_curve_action.h"
#include "actions/curves/move_point_event_action.h"
#include "actions/curves/transform_to_spline_curve_action.h"
#include "actions/events/delete_events_action.h"
#include "editor/view/editor_view.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/curve/curve_region.h"
#include "regions/curve/curve_scale.h"

namespace {

constexpr int kSelectTool = 1;
constexpr int kSegmentTool = 2;
constexpr int kPencilTool = 3;
constexpr int kEraserTool = 4;
constexpr int kLeftKey = 0x25;
constexpr int kRightKey = 0x27;
constexpr int kPlusKey = 0xBB;   // the main keyboard's plus
constexpr int kMinusKey = 0xBD;  // and minus
constexpr std::uint32_t kValueStep = 0x4000000;  // a 32nd of full scale

}  // namespace

void CurveRegion::ForgetActions() noexcept {
  strokeAction_ = nullptr;
  strokeStamp_ = 0;
  keyValueAction_ = nullptr;
  keyValueStamp_ = 0;
}

bool CurveRegion::StepSelectedValue(int direction) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr || curve->GetSelectedEventCount() != 1) return false;
  PointEvent* point = nullptr;
  for (Event* e = curve->FirstEvent(); e != nullptr && point == nullptr; e = curve->NextEvent(e))
    if (e->IsSelected() && e->Kind() == EventKind::Point) point = static_cast<PointEvent*>(e);
  if (point == nullptr) return false;
  if (keyValueAction_ == nullptr || curve->History().CurrentStamp() != keyValueStamp_ ||
      &keyValueAction_->Point() != point) {
    auto action = std::make_unique<MovePointEventAction>(*point);
    MovePointEventAction* made = action.get();
    keyValueAction_ = nullptr;
    if (!curve->PerformAction(token, std::move(action))) return true;
    keyValueAction_ = made;
    keyValueStamp_ = curve->History().CurrentStamp();
  }
  const std::int64_t value = std::clamp<std::int64_t>(std::int64_t{point->value} + direction * std::int64_t{kValueStep},
                                                      0, kFullCurveValue);
  keyValueAction_->MoveTo(token, *curve, point->position, static_cast<std::uint32_t>(value));
  return true;
}

void CurveRegion::SelectNeighbour(int direction) {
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
      chosen = edge;
      for (Event* e = edge; e != nullptr;) {
        e = direction < 0 ? curve->PreviousEvent(e) : curve->NextEvent(e);
        if (isPoint(e)) {
          chosen = e;
          break;
        }
      }
    }
    if (chosen == nullptr) chosen = first;
    EventEditScope scope(token, *curve);
    scope.Begin();
    scope.SetFocusEvent(chosen);
    scope.Commit();
    shown = chosen->position;
  }
  if (shown >= 0) ScrollToShow(shown);
}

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

bool CurveRegion::OnKey(int virtualKey, int keyFlags) {
  const int modifiers = keyFlags & (kKeyShift | kKeyCtrl | kKeyAlt);
  if ((keyFlags & kKeyReleased) == 0 && modifiers == 0 && (virtualKey == kLeftKey || virtualKey == kRightKey)) {
    SelectNeighbour(virtualKey == kLeftKey ? -1 : 1);
    return true;
  }
  if ((keyFlags & kKeyReleased) == 0 && modifiers == 0 && (virtualKey == kPlusKey || virtualKey == kMinusKey) &&
      RectRef().height > 1 && StepSelectedValue(virtualKey == kPlusKey ? 1 : -1))
    return true;
  return TimelineRegion::OnKey(virtualKey, keyFlags);
}

void CurveRegion::DrawStroke(LockToken& token, std::int64_t viewTime, int row, bool ctrl) {
  Sequence* curve = EditedCurve(token);
  const int h = RectRef().height;
  if (curve == nullptr || h <= 1) return;
  if (strokeAction_ == nullptr || curve->History().CurrentStamp() != strokeStamp_) {
    auto action = std::make_unique<DrawCurveAction>();
    DrawCurveAction* made = action.get();
    strokeAction_ = nullptr;
    if (!curve->PerformAction(token, std::move(action))) return;
    strokeAction_ = made;
    strokeStamp_ = curve->History().CurrentStamp();
  }
  const Parameter* parameter = CurveParameter(token);
  const std::uint32_t value =
      ctrl ? (parameter != nullptr ? parameter->GetDefaultValue(CurveDevice(token)) : 0) : CurveValueAtRow(row, h);
  const std::int64_t time = std::max<std::int64_t>(View()->FromViewTime(token, viewTime), 0);
  const std::uint8_t shape = drawMode_ == CurveDrawMode::kBar ? CurvePainter::kStepShape : CurvePainter::kLinearShape;
  strokeAction_->DrawPoint(token, *curve, time, value, shape);
}

void CurveRegion::FinishStroke(LockToken& token) {
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr || strokeAction_ == nullptr || curve->History().CurrentStamp() != strokeStamp_) return;
  if (drawMode_ != CurveDrawMode::kSpline) {
    strokeAction_->ThinPoints(token, *curve);
    return;
  }
  const TouchedRange& touched = strokeAction_->Touched();
  if (!touched.Empty())
    curve->PerformAction(token, std::make_unique<TransformToSplineCurveAction>(token, *curve, touched.start, touched.end));
}

void CurveRegion::PressCurve(LockToken& token, Sequence& curve, int tool, const WidgetEvent& event) {
  const CurvePainter lane = LanePainter();
  const PointEvent* hit = lane.FindPointAt(curve, {event.x, event.y});
  const bool ctrl = (event.flags & kEventCtrl) != 0;
  if (hit != nullptr) {
    auto* point = const_cast<PointEvent*>(hit);
    if (tool == kEraserTool) {
      curve.PerformAction(token, DeleteEventsAction::FromEvent(point));
      return;
    }
    EventEditScope scope(token, curve);
    scope.Begin();
    if (ctrl)
      scope.SetSelected(point, !point->IsSelected());
    else
      scope.SetFocusEvent(point);
    scope.Commit();
    return;
  }
  if (!ctrl && curve.GetSelectedEventCount() > 0) {
    EventEditScope scope(token, curve);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  if (tool != kPencilTool) return;
  const std::int64_t viewTime = View()->ColumnTime(event.x);
  if (View()->FromViewTime(token, viewTime) < 0) return;
  dragMode = kStrokeDrag;
  SetDragging(true);
  BeginMouseDrag({event.x, event.y});
  DrawStroke(token, SnapTime(token, viewTime, false), event.y, false);
}

bool CurveRegion::OnLeftDown(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  if (dragMode != 0) return OnRightDown(event);
  if (!TakePress(event)) return true;
  const Point point{event.x, event.y};
  const int tool = view->EffectiveTool();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr) return true;
  if (tool == kSegmentTool) {
    BeginSegmentDrag(point);
    return true;
  }
  if (tool == kSelectTool || tool == kPencilTool || tool == kEraserTool) PressCurve(token, *curve, tool, event);
  return true;
}

bool CurveRegion::OnMouseMove(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr || RectRef().height <= 1) return false;
  const std::int64_t snapped = UpdateHoverTime(event);
  if (dragMode != kStrokeDrag) return TimelineRegion::OnMouseMove(event);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DrawStroke(token, snapped, event.y, (event.flags & kEventCtrl) != 0);
  return true;
}

bool CurveRegion::OnLeftUp(WidgetEvent& /*event*/) {
  if (dragMode == 0) return false;
  if (dragMode == kStrokeDrag) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    FinishStroke(token);
  }
  ForgetActions();
  EndDrag();
  return true;
}

bool CurveRegion::OnRightDown(WidgetEvent& /*event*/) {
  TakeFocus();
  if (dragMode == 0) return true;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sequence* curve = EditedCurve(token);
    if (curve != nullptr && strokeAction_ != nullptr && curve->History().CurrentStamp() == strokeStamp_)
      curve->History().Undo();
  }
  ForgetActions();
  CancelDrag();
  return true;
}

void CurveRegion::OnCaptureLost() {
  if (dragMode != 0) EndDrag();
  ForgetActions();
}

bool CurveRegion::UpdateCursor(Point point) {
  const EditorView* view = View();
  if (view == nullptr) return false;
  int index = kCursorArrow;
  const bool inArea = InTimeArea(point);
  if (dragMode == kHeaderResizeDrag || (dragMode == 0 && IsOnHeaderEdge(point)))
    index = kCursorSizeLeftRight;
  else if (dragMode == kStrokeDrag)
    index = kCursorPencil;
  else if (dragMode != 0 || inArea)
    index = view->GetToolCursor();
  cursor = &ProgramSkin().cursors[std::size_t(index)];
  return true;
}
