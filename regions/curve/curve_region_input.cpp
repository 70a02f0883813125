// The Curve pane's pointer input: a press by tool (a point, its tangent
// handles, a double click that inserts or deletes, empty ground that
// sweeps or draws, the eraser, the rectangle with Shift, the segment and
// the view tools), the moves that drive the drag, the release that ends
// it, the right press that takes it back, and the cursors.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "editor/view/edit_tools.h"
#include "editor/view/editor_view.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/curve/curve_region.h"
#include "regions/curve/curve_scale.h"

namespace {

bool HasAny(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

// A press this near a handle's end (a 7x7 box) takes the handle, this near
// the only selected point (9x9) the point.
constexpr int kHandleReach = 3;
constexpr int kSelectedPointReach = 4;

bool Within(Point a, Point b, int reach) { return std::abs(a.x - b.x) <= reach && std::abs(a.y - b.y) <= reach; }

// Returns null when the selected events include no point, so a selection count of 1 does not by
// itself promise a result.
PointEvent* FirstSelectedPoint(const Sequence& curve) {
  for (Event* e = curve.FirstEvent(); e != nullptr; e = curve.NextEvent(e))
    if (e->IsSelected() && e->Kind() == EventKind::Point) return static_cast<PointEvent*>(e);
  return nullptr;
}

bool IsSplinePoint(const PointEvent& point) {
  return (point.flags & event_flags::kPointShapeMask) == CurvePainter::kSplineShape;
}

// The extra argument lets a Ctrl click take a whole bundle out of the selection as well as into
// it.
void SelectWithLane(EventEditScope& scope, Event* event, bool on) {
  if (event->bundle != 0)
    scope.SelectBundle(event->bundle, on);
  else
    scope.SetSelected(event, on);
}

}  // namespace

// Lets go of the actions without undoing them, so what they did stays in the curve. A caller that
// wants them taken back must undo first, as OnRightDown does. Clearing the pending point keeps a
// later drag from starting on an old pointer.
void CurveRegion::ForgetActions() noexcept {
  press_.pending = nullptr;
  moveAction_.Forget();
  tangentAction_.Forget();
  eraseAction_.Forget();
  strokeAction_.Forget();
  keyValueAction_.Forget();
  keyTangentAction_.Forget();
}

// Returns the point under the pointer and, as a side effect, sets dragMode to what was hit. It
// relies on dragMode being 0 on entry, which OnLeftDown ensures. The only selected point is tried
// first, handles before the point itself, and then the rest of the lane.
PointEvent* CurveRegion::HitPoint(const Sequence& curve, Point point, std::uint32_t flags) {
  const CurvePainter lane = LanePainter();
  if (curve.GetSelectedEventCount() == 1) {
    if (PointEvent* selected = FirstSelectedPoint(curve)) {
      // Alt passes over the handles, so a point can be taken even where a handle covers it.
      if (IsSplinePoint(*selected) && !HasAny(flags, kEventAlt)) {
        const CurveHandlePositions handles = lane.GetHandlePositions(*selected);
        // A handle end lying on its point (a tangent not pulled out yet)
        // leaves a double click to the point, which deletes it.
        const auto takes = [&](Point end) {
          return Within(point, end, kHandleReach) &&
                 !(HasAny(flags, kEventDoubleClick) && Within(end, handles.point, kSelectedPointReach));
        };
        // The forward handle is tested first and wins where both ends lie within reach.
        if (takes(handles.first)) dragMode = kForwardTangentDrag;
        else if (takes(handles.second)) dragMode = kBackwardTangentDrag;
        if (dragMode != 0) return selected;
      }
      if (Within(point, {lane.XOf(selected->position), lane.YOf(selected->value)}, kSelectedPointReach)) {
        dragMode = kPointDrag;
        return selected;
      }
    }
  }
  // The painter searches a const curve, but the caller holds the exclusive lock and may edit the
  // point, hence the cast.
  auto* hit = const_cast<PointEvent*>(lane.FindPointAt(curve, point));
  if (hit != nullptr) dragMode = kPointDrag;
  return hit;
}

void CurveRegion::PressCurve(LockToken& token, Sequence& curve, int tool, const WidgetEvent& event) {
  const Point point{event.x, event.y};
  // Shift is tested before the hit, so a rectangle can also start on top of a point.
  if (HasAny(event.flags, kEventShift)) {
    BeginRectangle(token, curve, point);
    return;
  }
  PointEvent* hit = HitPoint(curve, point, event.flags);
  press_.pressed = hit;
  // Recorded before PressPoint, which may select the point and so hide its earlier state.
  press_.pressedWasSelected = hit != nullptr && hit->IsSelected();
  if (hit != nullptr) {
    // Only a drag of the point itself snaps relative to its position; a tangent handle does not.
    if (dragMode == kPointDrag) SnapToGridAt(token, View()->ToViewTime(token, hit->position));
    PressPoint(token, curve, *hit, event);
    return;
  }
  // Ctrl keeps the present selection when the press lands on empty ground, so a following sweep
  // adds to it.
  if (!HasAny(event.flags, kEventCtrl) && curve.GetSelectedEventCount() > 0) {
    EventEditScope scope(token, curve);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  PressEmpty(token, curve, tool, event);
}

void CurveRegion::BeginRectangle(LockToken& token, Sequence& curve, Point point) {
  if (curve.GetSelectedEventCount() > 0) {
    EventEditScope scope(token, curve);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  BeginTimeDrag(token, point);
  // Marked as dragging at once, so OnMouseMove does not wait for the pointer to leave the drag
  // box.
  SetDragging(true);
}

void CurveRegion::PressEraser(LockToken& token, Sequence& curve, const WidgetEvent& event) {
  const Point point{event.x, event.y};
  if (HasAny(event.flags, kEventShift)) {
    BeginRectangle(token, curve, point);
    return;
  }
  // A press on a point deletes just that point and starts no drag. Only a press on empty ground
  // goes on to erase, and then only once the pointer moves.
  if (const PointEvent* hit = LanePainter().FindPointAt(curve, point)) {
    curve.PerformAction(token, DeleteEventsAction::FromEvent(const_cast<PointEvent*>(hit)));
    return;
  }
  dragMode = kEraseDrag;
  SetDragging(true);
  BeginMouseDrag(point);
}

// Decides between deleting, selecting and the kind of drag. Setting dragMode back to 0 leaves the
// press as a mere click, which ReleaseClick completes.
void CurveRegion::PressPoint(LockToken& token, Sequence& curve, PointEvent& point, const WidgetEvent& event) {
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  // The second press of a double click must not delete what the first one has just drawn or
  // inserted, hence the previousCreated test. Ctrl and a hit on a tangent handle also rule the
  // deletion out.
  if (HasAny(event.flags, kEventDoubleClick) && !ctrl && dragMode == kPointDrag && !press_.previousCreated) {
    curve.PerformAction(token, DeleteEventsAction::FromEvent(&point));
    // The point has just been deleted, so the release must not find it as the pressed one.
    press_.pressed = nullptr;
    dragMode = 0;
    return;
  }
  if (!ctrl && !point.IsSelected()) {
    EventEditScope scope(token, curve);
    scope.Begin();
    scope.SetFocusEvent(&point);
    scope.Commit();
  }
  // Ctrl on an unselected point gets here: nothing is dragged, and the release adds the point to
  // the selection.
  if (!point.IsSelected()) {
    dragMode = 0;
    return;
  }
  // With three points selected, a press on one of them drags all three, with or without Ctrl. The
  // time anchor is then the pointer's own time, since offsets are measured from the pointer; a
  // single point uses its position instead.
  if (dragMode == kPointDrag && curve.GetSelectedEventCount() > 1) {
    dragMode = kSelectionDrag;
    press_.anchorTime = View()->FromViewTime(token, View()->ColumnTime(event.x));
    press_.anchorValue = point.value;
  } else if (ctrl) {
    dragMode = 0;  // the release toggles the point
    return;
  } else {
    press_.anchorTime = point.position;
    press_.anchorValue = point.value;
    // No action is made yet, so a plain click leaves no move in the history. The first move builds
    // one, provided the stamp still matches, which is why the stamp is taken after the selection
    // change above.
    press_.pending = &point;
    press_.pendingStamp = curve.History().CurrentStamp();
    // A single point follows the pointer from the first move. A selection drag is not marked here
    // and has to leave the drag box, so that a mere click can still pick one point.
    SetDragging(true);
  }
  BeginMouseDrag({event.x, event.y});
  UpdateAltMode({event.x, event.y}, HasAny(event.flags, kEventAlt));
}

void CurveRegion::PressEmpty(LockToken& token, Sequence& curve, int tool, const WidgetEvent& event) {
  if (HasAny(event.flags, kEventDoubleClick)) {
    InsertPoint(token, curve, event);
    return;
  }
  EditorView* view = View();
  const std::int64_t viewTime = view->ColumnTime(event.x);
  // A press before the curve's start does nothing, while a double click there inserts at time 0,
  // because InsertPoint clamps the time.
  if (view->FromViewTime(token, viewTime) < 0) return;
  if (tool == edit_tool::kSelect) {
    dragMode = kSweepDrag;
    // Without this reset the sweep would begin by selecting everything between the last sweep's
    // end and the new pointer.
    press_.hasSweepTime = false;
    SetDragging(true);
    BeginMouseDrag({event.x, event.y});
    return;
  }
  // The pencil held as a modifier tool only selects and inserts.
  if (tool != edit_tool::kPencil || view->Tool() != edit_tool::kPencil) return;
  dragMode = kStrokeDrag;
  SetDragging(true);
  BeginMouseDrag({event.x, event.y});
  // The first point is drawn at the press itself, so a click without a move leaves one too. Ctrl's
  // default value applies only from the first move on.
  DrawStroke(token, SnapTime(token, viewTime, false), event.y, false);
  // Read at the next press through previousCreated, so a double click with the pencil does not
  // delete the point just drawn.
  press_.created = true;
}

void CurveRegion::InsertPoint(LockToken& token, Sequence& curve, const WidgetEvent& event) {
  EditorView* view = View();
  const std::int64_t viewTime = SnapTime(token, view->ColumnTime(event.x), false);
  auto* point = CreateEventOf<PointEvent>();
  point->position = std::max<std::int64_t>(view->FromViewTime(token, viewTime), 0);
  point->length = 0;
  // The draw mode goes into the flags unchanged, so its values must equal the shape values that
  // IsSplinePoint and the painter compare with.
  point->flags = static_cast<std::uint8_t>(drawMode_);
  point->value = PointerValue(token, event.y, HasAny(event.flags, kEventCtrl));
  point->handleAngle = 0;
  point->outHandle = point->inHandle = 0;
  // If the action fails, the press state is left alone and no drag starts, so the new point is not
  // used again.
  if (!curve.PerformAction(token, std::make_unique<NewEventAction>(point, false, true))) return;
  press_.created = true;
  press_.pressed = point;
  press_.pressedWasSelected = true;
  press_.anchorTime = point->position;
  press_.anchorValue = point->value;
  // The new point is set up as if it had been pressed, so the same press can go on to drag it. The
  // stamp is taken after the insertion; an earlier one would end the drag at the first move.
  press_.pending = point;
  press_.pendingStamp = curve.History().CurrentStamp();
  dragMode = kPointDrag;
  SnapToGridAt(token, view->ToViewTime(token, point->position));
  SetDragging(true);
  BeginMouseDrag({event.x, event.y});
  UpdateAltMode({event.x, event.y}, HasAny(event.flags, kEventAlt));
}

bool CurveRegion::OnLeftDown(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  // A left press during a drag counts as a right press and cancels it.
  if (dragMode != 0) return OnRightDown(event);
  press_.pressed = nullptr;
  press_.created = false;
  press_.measured = false;
  // The release judges a click by these flags, so letting go of Ctrl or Shift before the button
  // changes nothing.
  press_.flags = event.flags;
  press_.row = event.y;
  if (!TakePress(event)) {
    press_.previousCreated = false;
    return true;
  }
  const Point point{event.x, event.y};
  const int tool = view->EffectiveTool();
  if (IsViewTool(tool)) {
    BeginViewDrag(point);
    return true;
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Sequence* curve = EditedCurve(token)) {
      if (tool == edit_tool::kSegment)
        BeginSegmentDrag(point);
      else if (tool == edit_tool::kSelect || tool == edit_tool::kPencil)
        PressCurve(token, *curve, tool, event);
      else if (tool == edit_tool::kEraser)
        PressEraser(token, *curve, event);
    }
  }
  // Kept across presses, since created is cleared at the start of each one.
  press_.previousCreated = press_.created;
  return true;
}

// Brings the Alt mode up to date and the cursor with it when the mode changed. The result is
// always true and says nothing about the move.
bool CurveRegion::DragTakesMove(const WidgetEvent& event) {
  if (UpdateAltMode({event.x, event.y}, HasAny(event.flags, kEventAlt))) UpdateCursor({event.x, event.y});
  return true;
}

bool CurveRegion::OnMouseMove(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr || RectRef().height <= 1) return false;
  const std::int64_t snapped = UpdateHoverTime(event);
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  // Stored before the drag steps below, because UpdateSelectionOffsets and UpdateCursor read Shift
  // and Ctrl from here.
  press_.moveFlags = event.flags;
  // This first switch only sorts out the drags handled here; any other mode, or none, goes to the
  // base class.
  switch (dragMode) {
    case kRectangleDrag:
    case kSelectionDrag:
    case kPointDrag:
    case kForwardTangentDrag:
    case kBackwardTangentDrag:
    case kSweepDrag:
    case kStrokeDrag:
    case kEraseDrag:
      break;
    default:
      return TimelineRegion::OnMouseMove(event);
  }
  // Until the pointer leaves a small box the press still counts as a click. Modes that were marked
  // as dragging at the press skip this test.
  if (!IsDragging() && !HasLeftDragBox(event)) return true;
  switch (dragMode) {
    case kRectangleDrag: ShowRectangle(snapped, event.y); break;
    case kSelectionDrag:
      // The bounds must exist before DragSelection, which returns at once when there is no
      // measured selection.
      if (!press_.measured) MeasureSelection();
      DragTakesMove(event);
      DragSelection(view->ColumnTime(event.x), event.y);
      break;
    case kPointDrag:
      DragTakesMove(event);
      DragPoint(snapped, event.y, ctrl);
      break;
    case kForwardTangentDrag:
    case kBackwardTangentDrag: DragTangent(view->XToTime(event.x), event.y); break;
    case kSweepDrag: SweepSelect(view->ColumnTime(event.x)); break;
    case kStrokeDrag: {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      DrawStroke(token, snapped, event.y, ctrl);
      break;
    }
    case kEraseDrag: EraseStroke(view->ColumnTime(event.x)); break;
    default: break;
  }
  return true;
}

// Completes a press that never became a drag. The release has to land on the pressed point again,
// and pointers are compared before anything is read through them, so a point no longer in the
// curve is left untouched.
void CurveRegion::ReleaseClick(const WidgetEvent& event) {
  if (press_.pressed == nullptr || HasAny(press_.flags, kEventShift)) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* curve = EditedCurve(token);
  if (curve == nullptr || LanePainter().FindPointAt(*curve, {event.x, event.y}) != press_.pressed) return;
  PointEvent* point = press_.pressed;
  EventEditScope scope(token, *curve);
  scope.Begin();
  if (HasAny(press_.flags, kEventCtrl)) {
    // Toggled alone: the scope's focus event would take the others' away.
    SelectWithLane(scope, point, !point->IsSelected());
  } else if (point->IsSelected()) {
    // A click on one of several selected points narrows the selection to that point.
    scope.SetFocusEvent(point);
  }
  scope.Commit();
}

bool CurveRegion::OnLeftUp(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  if (dragMode == kViewDrag) {
    DragView({event.x, event.y});
    EndDrag();
    return true;
  }
  if (dragMode != 0 && IsDragging()) {
    // Only these three drags have work left at the release. Moved points, tangents and erasing
    // have already changed the curve through their live actions.
    switch (dragMode) {
      case kRectangleDrag: SelectRectangle(view->ColumnTime(event.x), event.y); break;
      // Ctrl at the moment of release decides between copying and moving, whatever it was at the
      // press.
      case kSelectionDrag: FinishSelectionMove(view->ColumnTime(event.x), event.y, HasAny(event.flags, kEventCtrl)); break;
      case kStrokeDrag: {
        ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
        FinishStroke(token);
        break;
      }
      default: break;
    }
  } else {
    ReleaseClick(event);
  }
  press_.pressed = nullptr;
  ForgetActions();
  // This works only while dragMode still says selection drag, so it has to come before EndDrag.
  InvalidateMovePreview();
  EndDrag();
  return true;
}

// Cancels the running drag and takes back its live action. A view drag has no such action and is
// just cancelled, and without a drag the press only takes the focus.
bool CurveRegion::OnRightDown(WidgetEvent& /*event*/) {
  TakeFocus();
  if (dragMode == kViewDrag) {
    CancelDrag();
    return true;
  }
  if (dragMode == 0) return true;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Sequence* curve = EditedCurve(token)) {
      // Undoing has to come before ForgetActions, which drops the references needed for it. An
      // action that is no longer the newest in the history is left in place.
      moveAction_.UndoIfNewest(*curve);
      tangentAction_.UndoIfNewest(*curve);
      eraseAction_.UndoIfNewest(*curve);
      strokeAction_.UndoIfNewest(*curve);
    }
  }
  press_.pressed = nullptr;
  ForgetActions();
  InvalidateMovePreview();
  CancelDrag();
  return true;
}

// Losing the capture ends the drag but undoes nothing: what the live actions did so far stays,
// while a selection move that was only previewed is dropped.
void CurveRegion::OnCaptureLost() {
  InvalidateMovePreview();
  if (dragMode != 0) EndDrag();
  press_.pressed = nullptr;
  ForgetActions();
}

bool CurveRegion::UpdateCursor(Point point) {
  const EditorView* view = View();
  if (view == nullptr) return false;
  int index = kCursorArrow;
  // Ctrl comes from the last mouse move, because the call itself carries only a position.
  const bool ctrl = HasAny(press_.moveFlags, kEventCtrl);
  if (dragMode == kHeaderResizeDrag || (dragMode == 0 && IsOnHeaderEdge(point))) {
    index = kCursorSizeLeftRight;
  } else if ((dragMode == kPointDrag || dragMode == kSelectionDrag) && IsDragging()) {
    // The order of these tests matters: two locks together leave nothing to move, and the copy
    // cursor goes before the cursors for a single lock.
    if (VerticalLock() && HorizontalLock())
      index = kCursorArrow;
    else if (dragMode == kSelectionDrag && ctrl)
      index = kCursorArrowCopy;
    else if (HorizontalLock())
      index = kCursorArrowLeftRight;
    else if (VerticalLock())
      index = kCursorArrowUpDown;
    else
      index = kCursorArrowMove;
  } else if (dragMode == kStrokeDrag) {
    index = kCursorPencil;
  } else if (dragMode != 0 || InTimeArea(point)) {
    // Any other drag keeps the tool's cursor even outside the time area; without a drag the
    // pointer has to be inside it.
    index = view->GetToolCursor();
  }
  cursor = &ProgramSkin().cursors[std::size_t(index)];
  return true;
}
