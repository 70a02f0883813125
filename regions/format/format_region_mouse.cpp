// The Format pane's presses: on a label its event is selected (Ctrl
// toggles it on release), a drag moves or copies the selected events or
// sizes a range marker by its start or end foot, the eraser deletes it
// and a double click opens its properties; beside the labels a drag
// selects the events of a time span (the eraser band deletes them) and the
// pencil or a double click adds an event at the pointer. The slide and
// zoom tools drag the editor's visible range instead (a right press puts
// it back).
#include <algorithm>
#include <memory>
#include <vector>

#include "actions/events/copy_events_action.h"
#include "actions/events/delete_events_action.h"
#include "actions/events/move_events_action.h"
#include "actions/events/size_event_action.h"
#include "editor/profiles/region_type.h"
#include "editor/view/editor_view.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/format/format_new_events.h"
#include "regions/format/format_region.h"

namespace {

// The tool numbers that CurrentTool's result is compared with.
constexpr int kSelectTool = 1;
constexpr int kSegmentTool = 2;
constexpr int kPencilTool = 3;
constexpr int kEraserTool = 4;
constexpr int kScalpelTool = 5;
// The drag feedback takes the theme's colour 4, at least this wide.
constexpr ColorValue kFeedbackColor = 0x04000000;
constexpr int kMinFeedbackWidth = 5;

bool HasAny(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

// The tools whose presses act on events. The segment and view tools take their own path in
// PressTimeArea, and a right press with a tool not listed here changes no selection.
bool IsEditingTool(int tool) {
  return tool == kSelectTool || tool == kPencilTool || tool == kEraserTool || tool == kScalpelTool;
}

// Events of one lane are selected together.
void SelectWithLane(EventEditScope& scope, Event* event, bool on) {
  // A bundle number of 0 means that the event stands alone.
  if (event->GetBundle() != 0)
    scope.SelectBundle(event->GetBundle(), on);
  else
    scope.SetSelected(event, on);
}

// A marker counts as a range when at least one of its point shape bits is set, whatever its
// length.
bool IsRangeMarker(const Event& event) {
  return event.Kind() == EventKind::Marker && (event.flags & event_flags::kPointShapeMask) != 0;
}

}  // namespace

// Without a view the select tool is assumed.
int FormatRegion::CurrentTool() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->EffectiveTool() : kSelectTool;
}

// The right and bottom edges are exclusive. Height is judged by the pane, not by the time area.
bool FormatRegion::IsInTimeArea(Point point) const {
  const Rect area = TimeArea();
  return point.x >= area.x && point.x < area.Right() && point.y >= 0 && point.y < RectRef().height;
}

// Gives the object's time under a column and needs a view. A pointer outside the area counts as
// its nearest column: with the first column at 40 and a width of 200, an x of 500 is taken as 239.
// Snapping comes before the conversion because it works in the view's time.
std::int64_t FormatRegion::PointerTime(LockToken& token, int x, bool snap) const {
  const EditorView& view = *View();
  // The lower bound of 0 keeps the clamp's limits in order when the area has no width.
  const int last = view.FirstColumn() + std::max(0, view.TimeAreaWidth() - 1);
  std::int64_t time = view.ColumnTime(std::clamp(x, view.FirstColumn(), last));
  if (snap) time = SnapTime(token, time, false);
  return view.FromViewTime(token, time);
}

// Like PointerTime, but the result stays in the view's time, and kNoTime is stored when no object
// is being edited.
void FormatRegion::UpdatePointerTime(int x, bool snap) {
  EditorView* view = View();
  if (view == nullptr) return;
  std::int64_t time = EditorView::kNoTime;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (view->GetEditedObject(token) != nullptr) {
      const int last = view->FirstColumn() + std::max(0, view->TimeAreaWidth() - 1);
      time = view->ColumnTime(std::clamp(x, view->FirstColumn(), last));
      if (snap) time = SnapTime(token, time, false);
    }
  }
  const std::int64_t before = view->HoverTime();
  view->SetHoverTime(time);
  // The value is read back from the view, so the area is repainted only when the stored time
  // really changed.
  if (view->HoverTime() != before) Invalidate(TimeArea());
}

void FormatRegion::FocusForPress() {
  EditorView* view = View();
  if (view == nullptr) return;
  // The keys (Delete, the arrows) act on the events through the Tracks
  // pane when the editor has one; else through the focused pane.
  for (const auto& region : view->GetRegions()) {
    const RegionType* descriptor = region->Descriptor();
    if (descriptor == nullptr || descriptor->TypeId() != RegionKind::kTracks) continue;
    // A Tracks pane that is detached or has no height cannot take the keys, so the search stops
    // and the fallback below is used.
    if (region->Parent() != nullptr && region->RectRef().height > 0) {
      if (!region->IsFocused()) region->SetFocus();
      return;
    }
    break;
  }
  // Follows the chain of focused children from the view down to the innermost widget.
  Widget* end = view;
  while (end->FocusChild() != nullptr) end = end->FocusChild();
  if (!end->IsFocused()) end->SetFocus();
}

// Compares addresses without reading the event, so it may be asked after the event was removed.
// Stale labels prove nothing and count as not shown.
bool FormatRegion::PressedIsShown() const noexcept {
  if (press_.event == nullptr || labelsStale_) return false;
  return std::any_of(labels_.begin(), labels_.end(), [&](const FormatLabel& l) { return l.event == press_.event; });
}

bool FormatRegion::OnLeftDown(WidgetEvent& event) {
  if (View() == nullptr) return true;
  // A left press during a drag cancels it, the same as a right press.
  if (dragMode != 0) return OnRightDown(event);
  FocusForPress();
  press_ = {};
  const Point point{event.x, event.y};
  if (IsOnHeaderEdge(point)) {
    BeginHeaderResize(point);
    return true;
  }
  if (IsInTimeArea(point)) PressTimeArea(event);
  return true;
}

// Decides by tool, hit and keys what a press starts. The shared lock covers only the hit test and
// must be gone before DeselectAll, PressLabel or NewEventAtPointer, which take locks of their own.
void FormatRegion::PressTimeArea(WidgetEvent& event) {
  const Point point{event.x, event.y};
  const int tool = CurrentTool();
  if (tool == kSegmentTool) {
    BeginSegmentDrag(point);
    return;
  }
  if (IsViewTool(tool)) {
    BeginViewDrag(point);
    return;
  }
  if (!IsEditingTool(tool)) return;
  Event* pressed = nullptr;
  FormatLabel label;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (View()->GetEditedObject(token) == nullptr) return;
    // The scalpel ignores labels, so it acts as if pressed beside them.
    if (const FormatLabel* hit = tool != kScalpelTool ? LabelAt(point) : nullptr) {
      label = *hit;
      // The pane's own object's event: the labels keep it read-only.
      pressed = const_cast<Event*>(hit->event);
      press_.event = pressed;
      // Kept from before the press, since PressLabel may change the selection and ClickPressed has
      // to know how it was.
      press_.wasSelected = pressed->IsSelected();
      press_.flags = event.flags;
    }
  }
  const bool shift = HasAny(event.flags, kEventShift);
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  // A press beside the labels without Ctrl starts afresh.
  if (shift || (pressed == nullptr && !ctrl)) DeselectAll();
  // With Shift even a press on a label starts a time drag, after the selection was dropped above.
  if (!shift && pressed != nullptr) {
    PressLabel(*pressed, label, event);
    return;
  }
  if (!shift && !ctrl &&
      (tool == kPencilTool || tool == kScalpelTool ||
       (tool == kSelectTool && HasAny(event.flags, kEventDoubleClick)))) {
    NewEventAtPointer(point);
    return;
  }
  // What remains is a selection by time: with Shift, with Ctrl beside the labels, which keeps the
  // present selection, or a plain press of the select or eraser tool.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  BeginTimeDrag(token, point);
}

void FormatRegion::DeselectAll() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = View()->GetEditedObject(token);
  // Leaves before the edit scope begins when there is nothing to deselect.
  if (object == nullptr || object->GetSelectedEventCount() == 0) return;
  EventEditScope scope(token, *object);
  scope.Begin();
  scope.DeselectAll();
  scope.Commit();
}

// Expects no lock to be held. It deletes with the eraser, opens the properties on a double click,
// and otherwise selects and prepares a move or a resize.
void FormatRegion::PressLabel(Event& pressed, const FormatLabel& label, WidgetEvent& event) {
  EditorView& view = *View();
  const Point point{event.x, event.y};
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  if (CurrentTool() == kEraserTool) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Sequence* object = view.GetEditedObject(token))
      object->PerformAction(token, DeleteEventsAction::FromEvent(&pressed));
    // The event is no longer in the object, so the press must not keep pointing at it.
    press_ = {};
    return;
  }
  ObjectRef object;
  bool tempo = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sequence* edited = view.GetEditedObject(token);
    // The event may have gone while no lock was held.
    if (edited == nullptr || !PressedIsShown()) {
      press_ = {};
      return;
    }
    // A selected event keeps the whole selection, so that a drag can move all of it; ClickPressed
    // narrows it on release if there was no drag. With Ctrl the change also waits, because the
    // press may turn into a copy.
    if (!ctrl && !pressed.IsSelected()) {
      EventEditScope scope(token, *edited);
      scope.Begin();
      scope.SetFocusEvent(&pressed);
      scope.Commit();
    }
    if (!HasAny(event.flags, kEventDoubleClick)) {
      int mode = kMoveDrag;
      // Only a range marker pressed on a foot without Ctrl is resized; on its strip it moves like
      // other events.
      const FormatLabel::Part part = label.PartAt(point);
      if (IsRangeMarker(pressed) && !ctrl && part != FormatLabel::Part::kStrip)
        mode = part == FormatLabel::Part::kEndFoot ? kEndEdgeDrag : kStartEdgeDrag;
      // ReleaseRangeFoot finds its marker again through this hover event.
      SetHoverEvent(token, &pressed);
      dragMode = mode;
      // Whether a Ctrl drag copies or links depends on an odd or even number of taps, so counting
      // starts afresh with each drag.
      view.ResetCtrlTaps();
      BeginMouseDrag(point);
      SetSlideSpan(PointerTime(token, point.x, false), pressed.position, pressed.End(), 0, {0, 0, 0, 0});
      return;
    }
    // A double click opens the event's properties, without the lock.
    tempo = pressed.IsTempo();
    // The reference stays empty for a tempo event when the view has no edited arrangement.
    if (!tempo || view.GetEditedArrangement(token) != nullptr) object.Set(edited);
  }
  // No drag was started, so the matching release finds no drag mode and does nothing.
  press_ = {};
  EditEventProperties(view, object, &pressed, tempo);
}

// Reads the snapped time under the shared lock and lets go of it before adding, as the functions
// that add are given no token.
void FormatRegion::NewEventAtPointer(Point point) {
  EditorView& view = *View();
  std::int64_t time = -1;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (view.GetEditedObject(token) == nullptr) return;
    time = PointerTime(token, point.x, true);
  }
  if (ShowsTempo())
    NewTempoEventAt(view, time);
  else
    NewMarkerAt(view, time);
}

// During a drag a right press cancels it. Otherwise it settles the selection that the context menu
// will refer to.
bool FormatRegion::OnRightDown(WidgetEvent& event) {
  FocusForPress();
  if (dragMode != 0) {
    press_ = {};
    CancelDrag();
    // Ends the drag only if CancelDrag left a mode set.
    if (dragMode != 0) EndDrag();
    return true;
  }
  const Point point{event.x, event.y};
  if (!IsInTimeArea(point) || !IsEditingTool(CurrentTool())) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = View()->GetEditedObject(token);
  if (object == nullptr) return true;
  const FormatLabel* label = LabelAt(point);
  EventEditScope scope(token, *object);
  if (label != nullptr) {
    // A press on a selected event keeps the other selected ones, so the menu can act on them
    // together.
    if (label->event->IsSelected()) return true;
    scope.Begin();
    scope.SetFocusEvent(const_cast<Event*>(label->event));
    scope.Commit();
  } else if (object->GetSelectionStart() == object->GetSelectionEnd() && object->GetSelectedEventCount() > 0) {
    // Beside the labels the events are deselected only when the object has no selected time range.
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  return true;
}

bool FormatRegion::OnMouseMove(WidgetEvent& event) {
  // The pointer's time follows each move, with or without a drag; Shift turns snapping off.
  UpdatePointerTime(event.x, !HasAny(event.flags, kEventShift));
  if (dragMode != kTimeDrag && dragMode != kMoveDrag && dragMode != kStartEdgeDrag && dragMode != kEndEdgeDrag)
    return TimelineRegion::OnMouseMove(event);
  if (!IsDragging()) {
    // Until the pointer leaves the drag box the press still counts as a click, and OnLeftUp treats
    // it as one.
    if (!HasLeftDragBox(event)) return true;
    SetDragging(true);
    // The selection is gathered only once the pointer really moves. If the pressed event has gone
    // by then, the drag ends at once.
    if (dragMode == kMoveDrag && !StartMove()) {
      press_ = {};
      CancelDrag();
      EndDrag();
      return true;
    }
  }
  const EditorView* view = View();
  if (dragMode == kTimeDrag) {
    SetHighlightRect(view->TimeToXClamped(DragStartTime()), 0, event.x, RectRef().height - 1, kFeedbackColor);
  } else if (dragMode == kMoveDrag) {
    DragMove(event);
  } else {
    DragRangeFoot(event);
  }
  return true;
}

// Makes sure the pressed event is selected and measures the selection. Events of 100 to 120 and
// 300 to 350 give a span of 100 to 350. False means that there is nothing to move.
bool FormatRegion::StartMove() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  EditorView* view = View();
  Sequence* object = view->GetEditedObject(token);
  if (object == nullptr || !PressedIsShown()) return false;
  EventEditScope scope(token, *object);
  // A Ctrl press left the event unselected; it now joins the others with its whole bundle.
  if (!press_.event->IsSelected()) {
    scope.Begin();
    SelectWithLane(scope, press_.event, true);
    scope.Commit();
  }
  bool any = false;
  for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e)) {
    press_.spanStart = any ? std::min(press_.spanStart, e->position) : e->position;
    press_.spanEnd = any ? std::max(press_.spanEnd, e->End()) : e->End();
    any = true;
  }
  if (!any) return false;
  // PressLabel set the slide span for the pressed event alone; from here on it covers the whole
  // selection.
  SetSlideSpan(DragAnchorTime(), press_.spanStart, press_.spanEnd, 0, {0, 0, 0, 0});
  SnapToGridAt(token, view->ToViewTime(token, press_.spanStart));
  return true;
}

// Shows where the selection would land and changes no event; ReleaseMove makes the move.
void FormatRegion::DragMove(WidgetEvent& event) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateSlideOffset(token, view->ColumnTime(event.x), 0, HasAny(event.flags, kEventShift));
  const int left = view->ObjectTimeToXClamped(token, press_.spanStart + TimeOffset());
  // A span narrower than the minimum is widened to the right: a left of 120 and a right of 121
  // become 120 to 125. The cut to the time area afterwards may narrow it again.
  const int right = std::max(view->ObjectTimeToXClamped(token, press_.spanEnd + TimeOffset()), left + kMinFeedbackWidth);
  Rect feedback{left, 0, right - left, RectRef().height};
  IntersectRect(feedback, TimeArea());
  DrawDragFeedback(feedback, kFeedbackColor);
}

// Only highlights the new edge; the marker keeps its size until the release.
void FormatRegion::DragRangeFoot(WidgetEvent& event) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  std::int64_t time = view->ColumnTime(event.x);
  if (!HasAny(event.flags, kEventShift)) time = SnapTime(token, time, false);
  ShowEdgeHighlight(token, time, 0, RectRef().height - 1, HasAny(event.flags, kEventShift));
}

// Completes a drag that really moved, or treats the press as a click on its label. In both cases
// the press is forgotten and the drag ended.
bool FormatRegion::OnLeftUp(WidgetEvent& event) {
  if (dragMode == 0) return true;
  if (IsDragging()) {
    switch (dragMode) {
      case kTimeDrag: ReleaseTimeDrag(event); break;
      case kMoveDrag: ReleaseMove(event); break;
      case kStartEdgeDrag:
      case kEndEdgeDrag: ReleaseRangeFoot(event); break;
      case kViewDrag: DragView({event.x, event.y}); break;
      default: break;
    }
  } else if (press_.event != nullptr) {
    ClickPressed({event.x, event.y});
  }
  press_ = {};
  EndDrag();
  return true;
}

void FormatRegion::ReleaseTimeDrag(WidgetEvent& event) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = view->GetEditedObject(token);
  if (object == nullptr) return;
  std::int64_t from = view->FromViewTime(token, DragStartTime());
  std::int64_t to = PointerTime(token, event.x, !HasAny(event.flags, kEventShift));
  // A drag to the left gives the later time first.
  if (from > to) std::swap(from, to);
  const bool tempo = ShowsTempo();
  std::vector<Event*> met;
  // Stopping at the first event from the end time on relies on the list being ordered by position.
  // The end is exclusive, so an event exactly there is not met.
  for (Event* e = object->FirstEvent(); e != nullptr && e->position < to; e = object->NextEvent(e)) {
    if (tempo ? !e->IsTempo() : e->Kind() != EventKind::Marker) continue;
    // The last time a range covers is inclusive: one at 100 with length 50 reaches 149, so a drag
    // from 149 meets it and one from 150 does not.
    const std::int64_t last = IsRangeMarker(*e) ? e->position + e->length - 1 : e->position;
    if (tempo ? e->position >= from : last >= from) met.push_back(e);
  }
  EventEditScope scope(token, *object);
  scope.Begin();
  for (Event* e : met)
    if (!e->IsSelected()) SelectWithLane(scope, e, true);
  scope.Commit();
  // The eraser deletes the events met by the drag, not the whole selection, which may hold more
  // through Ctrl or a bundle.
  if (CurrentTool() == kEraserTool && !met.empty())
    object->PerformAction(token, DeleteEventsAction::FromList(*object, std::move(met)));
}

void FormatRegion::ReleaseMove(WidgetEvent& event) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = view->GetEditedObject(token);
  if (object == nullptr) return;
  // The offset is worked out again from the release point, so it does not depend on the last move.
  // An offset of 0 performs no action.
  UpdateSlideOffset(token, view->ColumnTime(event.x), 0, HasAny(event.flags, kEventShift));
  const std::int64_t offset = TimeOffset();
  if (offset == 0) return;
  if (HasAny(event.flags, kEventCtrl)) {
    // The action receives the object but no list of events, so it is built while the originals are
    // still selected and performed after they are deselected. An odd number of Ctrl taps passes
    // true, for which the cursor shows a copy; an even one shows a link.
    auto copy = std::make_unique<CopyEventsAction>(token, *object, move_mode::kTime, offset, 0,
                                                   view->CtrlTaps() % 2 == 1);
    EventEditScope scope(token, *object);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
    object->PerformAction(token, std::move(copy));
    return;
  }
  object->PerformAction(token, std::make_unique<MoveEventsAction>(token, *object, move_mode::kTime, offset, 0));
}

void FormatRegion::ReleaseRangeFoot(WidgetEvent& event) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = View()->GetEditedObject(token);
  Event* marker = GetHoverEvent(token);
  if (object == nullptr || marker == nullptr) return;
  const std::int64_t time = PointerTime(token, event.x, !HasAny(event.flags, kEventShift));
  std::int64_t start = marker->position;
  std::int64_t length = 0;
  // The start foot keeps the end in place: for a marker of 100 to 150, a release at 120 gives
  // start 120 and length 30, and one at 170 gives start 170 and length 0.
  if (dragMode == kStartEdgeDrag) {
    const std::int64_t end = marker->position + marker->length;
    start = std::max<std::int64_t>(0, time);
    length = std::max<std::int64_t>(0, end - start);
  } else {
    // The end foot keeps the start unless it is dragged before it: for a marker at 100, a release
    // at 180 gives length 80, and one at 60 gives length 0 with the start moved to 60.
    length = std::max<std::int64_t>(0, time - marker->position);
    start = time - length;
  }
  // An unchanged marker gets no action.
  if (start == marker->position && length == marker->length) return;
  object->PerformAction(token, std::make_unique<SizeEventAction>(marker, start, length));
}

// Takes effect only if the release is over the label that was pressed. Ctrl toggles the event with
// its bundle; without it, an event that was already selected gets the focus that PressLabel held
// back for a possible drag.
void FormatRegion::ClickPressed(Point point) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = View()->GetEditedObject(token);
  const FormatLabel* label = object != nullptr ? LabelAt(point) : nullptr;
  if (label == nullptr || label->event != press_.event) return;
  Event* event = press_.event;
  EventEditScope scope(token, *object);
  scope.Begin();
  if (HasAny(press_.flags, kEventCtrl)) {
    SelectWithLane(scope, event, !event->IsSelected());
  } else if (press_.wasSelected) {
    scope.SetFocusEvent(event);
  }
  scope.Commit();
}

void FormatRegion::OnCaptureLost() {
  // A press that lost the pointer before it moved ends too: the next press
  // must not take it for a press during a drag.
  if (dragMode != 0) EndDrag();
  // The pressed event is forgotten even when no drag was under way.
  press_ = {};
}
