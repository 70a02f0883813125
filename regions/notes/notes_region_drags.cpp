// The Notes pane's drags after the press: the rubber band, moving or
// copying the selected notes across time and rows (applied at the
// release), the live resizes of the notes' starts or ends and the live
// attack-velocity drag (one action per drag, redone in place), and the
// tools' view drags of the rows' scroll and zoom.
#include <algorithm>
#include <cstdlib>

#include "actions/events/delete_events_action.h"
#include "actions/notes/move_note_events_action.h"
#include "actions/notes/note_value_actions.h"
#include "actions/notes/resize_note_actions.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "regions/notes/notes_edit_actions.h"
#include "regions/notes/notes_region.h"

namespace {

// The highlight of the rubber band takes the theme's colour 4; the move's
// outline the editor's own drag look.
constexpr ColorValue kBandColor = 0x04000000;
constexpr ColorValue kOutlineColor = 0xFFFFFFFF;
// The shortest note a snapped resize leaves.
constexpr std::int64_t kSnappedMinimumLength = 256;

bool HasAny(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

// The kept action is a plain pointer into the undo history. It may be changed in place only while
// the history still stands at the stamp noted when the action was performed; after any other step
// a new action has to be made.
bool IsLive(const LiveNoteAction& live, Sequence& object) {
  return live.action != nullptr && object.History().CurrentStamp() == live.stamp;
}

}  // namespace

bool NotesRegion::OnMouseMove(WidgetEvent& event) {
  Point point{event.x, event.y};
  // A newer position may replace the event's own. It is written back so that the base class, which
  // gets the same event, works with the same point.
  if (TakeNewestMove(HasAny(event.flags, kEventLeftHeld), point)) {
    event.x = point.x;
    event.y = point.y;
  }
  {
    // The shared lock ends with this block, because the drags below take the lock themselves, some
    // of them exclusively.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // A queued listener forces a refresh even when the pointer has not moved, since the notes
    // under it may have changed.
    if (hoverListener_.IsQueued() || point != lastPointer_) UpdateHover(token, point);
  }
  // A view drag takes every move, but changes the view only while the left button is held.
  if (viewDrag_.tool != 0) {
    if (HasAny(event.flags, kEventLeftHeld)) UpdateViewDrag(point);
    return true;
  }
  if (dragMode == notes_drag::kKeyColumn) {
    DragKeyColumn(point);
    return true;
  }
  // Only the note drags continue below; the remaining modes belong to the base class.
  switch (dragMode) {
    case notes_drag::kRubberBand:
    case notes_drag::kMoveNotes:
    case notes_drag::kNoteStarts:
    case notes_drag::kNoteEnds:
    case notes_drag::kVelocity:
      break;
    default:
      return TimelineRegion::OnMouseMove(event);
  }
  // Inside the drag box the press is still a click, and OnLeftUp treats it as one. Once dragging
  // has begun, coming back into the box does not end it.
  if (!IsDragging() && !HasLeftDragBox(event)) return true;
  EditorView* view = View();
  if (view == nullptr) return true;
  const bool shift = HasAny(event.flags, kEventShift);
  switch (dragMode) {
    case notes_drag::kRubberBand: {
      SetDragging(true);
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      std::int64_t time = view->ColumnTime(point.x);
      if (!shift) time = SnapTime(token, time, false);
      // The band covers whole rows in either direction: pressed on row 5 with the pointer on row
      // 3, it spans rows 3 to 5. With a pitch of 10 and a scroll of 20 that is y 10 to 40.
      const int r0 = std::min(mouse_.pressRow, RowOfY(point.y));
      const int r1 = std::max(mouse_.pressRow, RowOfY(point.y));
      SetHighlightRect(view->TimeToXClamped(DragStartTime()), r0 * metrics_.Pitch() - verticalScroll_,
                       view->TimeToXClamped(time), (r1 + 1) * metrics_.Pitch() - verticalScroll_, kBandColor);
      break;
    }
    case notes_drag::kMoveNotes:
      // Ctrl is read anew at each move, so the user can switch between moving and copying during
      // the drag.
      moveCopies_ = HasAny(event.flags, kEventCtrl);
      if (UpdateAltMode(point, HasAny(event.flags, kEventAlt))) {
        RehoverWindow();
      }
      UpdateMoveDrag(view->ColumnTime(point.x), RowOfY(point.y), shift);
      break;
    case notes_drag::kNoteStarts:
    case notes_drag::kNoteEnds: {
      std::int64_t time = 0;
      {
        // The block ends this shared lock before DragNoteStart or DragNoteEnd asks for the
        // exclusive one.
        ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
        // The offset is added before the column becomes a time, so snapping acts on the shifted
        // point and not on the pointer's own.
        const int x = point.x + (mouse_.hasPixelOffset ? mouse_.pixelOffset : 0);
        time = view->ColumnTime(x);
        if (!shift) time = SnapTime(token, time, false);
      }
      if (dragMode == notes_drag::kNoteStarts)
        DragNoteStart(time, shift);
      else
        DragNoteEnd(time, shift);
      break;
    }
    case notes_drag::kVelocity:
      DragVelocity(point.y);
      break;
    default:
      break;
  }
  return true;
}

void NotesRegion::UpdateMoveDrag(std::int64_t time, int row, bool shift) {
  EditorView* view = View();
  // The first call measures the selection once; later calls only slide the outline. The notes
  // themselves stay put until ReleaseMove.
  if (!IsDragging()) {
    SetDragging(true);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sequence* object = EditedObject(token);
    if (object == nullptr) return;
    // Dragging an unselected note selects it first. The pressed pointer is used only if the hover
    // still names the same event.
    if (mouse_.pressed != nullptr && !mouse_.pressedWasSelected && GetHoverEvent(token) == mouse_.pressed) {
      EventEditScope scope(token, *object);
      scope.Begin();
      scope.SetSelected(mouse_.pressed, true);
      scope.Commit();
    }
    // The starting values mark an empty result: a bottom of -1 means no selected note has a shown
    // row.
    bool any = false;
    int top = rows_.count;
    int bottom = -1;
    for (const Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e)) {
      if (!e->IsSelected()) continue;
      // Ranged events count to their end, points to the tick after them,
      // tempo events to their position.
      const std::int64_t end = IsRangedKind(e->Kind()) ? e->End() : e->position + (e->Kind() == EventKind::Tempo ? 0 : 1);
      mouse_.earliest = any ? std::min(mouse_.earliest, e->position) : e->position;
      mouse_.latest = any ? std::max(mouse_.latest, end) : end;
      any = true;
      if (!e->IsNote()) continue;
      // The mask keeps the index within 0 to 127. A note without a row still counts for the time
      // span, but not for the rows.
      const int at = rows_.noteToRow[static_cast<const NoteEvent*>(e)->note & 0x7F];
      if (at < 0) continue;
      top = std::min(top, at);
      bottom = std::max(bottom, at);
    }
    // With no shown note in the selection, the outline takes the pressed row.
    if (bottom < 0) top = bottom = mouse_.pressRow;
    mouse_.topRow = top;
    mouse_.bottomRow = bottom;
    // Without a selection, the later updates and ReleaseMove return early on this flag.
    hasMoveSelection_ = any;
    SetSlideSpan(mouse_.pressTime, mouse_.earliest, mouse_.latest, mouse_.pressRow,
                 {top, bottom, 0, std::max(0, rows_.count - 1)});
    if (any) SnapToGridAt(token, view->ToViewTime(token, mouse_.earliest));
  }
  if (!hasMoveSelection_) return;
  // The exclusive lock of the first call ended with its block. From here on the project is only
  // read.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateSlideOffset(token, time, row, shift);
  const int left = view->ObjectTimeToXClamped(token, mouse_.earliest + TimeOffset());
  const int right = view->ObjectTimeToXClamped(token, mouse_.latest + TimeOffset());
  const int pitch = metrics_.Pitch();
  const int top = static_cast<int>(mouse_.topRow + VerticalOffset()) * pitch - verticalScroll_;
  // Rows 3 to 5 with a pitch of 10 and a row height of 9 give a height of 2 * 10 + 9 + 2 = 31.
  DrawDragFeedback({left, top, right - left + 1, (mouse_.bottomRow - mouse_.topRow) * pitch + metrics_.rowHeight + 2},
                   kOutlineColor);
  // The pitch under the pointer sounds once as the move reaches it.
  const Event* hover = GetHoverEvent(token);
  // A pointer above or below the rows gives -1, which sounds nothing.
  const int note = row >= 0 && row < rows_.count ? rows_.rowToNote[static_cast<std::size_t>(row)] : -1;
  if (auditionMode_ && hover != nullptr && hover->IsNote() && note >= 0 && note != LastAuditionedNote()) {
    const auto& pressed = static_cast<const NoteEvent&>(*hover);
    TimelineRegion::AuditionNote(token, mouse_.earliest + TimeOffset(), mouse_.latest + TimeOffset(), note,
                                 pressed.velocity, pressed.releaseVelocity);
  }
}

// The hover event is the drag's handle on its note. If it is gone or is no note, the drag is
// cancelled and the caller must stop. The object is handed back through the reference, and may be
// null when the result is.
NoteEvent* NotesRegion::LiveDragNote(LockToken& token, Sequence*& object) {
  object = EditedObject(token);
  Event* hover = object != nullptr ? GetHoverEvent(token) : nullptr;
  if (hover == nullptr || !hover->IsNote()) {
    CancelDrag();
    return nullptr;
  }
  SetDragging(true);
  return static_cast<NoteEvent*>(hover);
}

// The snapped minimum applies only with snapping on, Shift up and a tick-based view; otherwise one
// unit is enough. The view must not be null, which OnMouseMove checks before it starts these
// drags.
std::int64_t NotesRegion::LiveMinimumLength(bool shift) const {
  const EditorView* view = View();
  return view->SnapEnabled() && !shift && view->IsTickBased() ? kSnappedMinimumLength : 1;
}

void NotesRegion::PerformLive(LockToken& token, Sequence& object, LiveNoteAction& live,
                              std::unique_ptr<EditAction> action) {
  // The pointer is taken before the action is given away. If performing fails, the live record
  // stays as it was and the next move tries again.
  EditAction* made = action.get();
  if (!object.PerformAction(token, std::move(action))) return;
  live.action = made;
  // Read after the action has run, so that IsLive compares with the state the action left behind.
  live.stamp = object.History().CurrentStamp();
}

void NotesRegion::DragNoteStart(std::int64_t time, bool shift) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = nullptr;
  NoteEvent* note = LiveDragNote(token, object);
  if (note == nullptr) return;
  const std::int64_t minimum = LiveMinimumLength(shift);
  const std::int64_t end = view->ToViewTime(token, note->position + note->length);
  // The limit is applied in view time and the result converted back. An end at 1024 with a minimum
  // of 256 holds the start at 768 or earlier, and no start goes below zero.
  time = std::max<std::int64_t>(view->FromViewTime(token, std::min(time, end - minimum)), 0);
  LiveNoteAction& live = mouse_.liveStart;
  const bool moves = time != note->position;
  // The delta counts from the position before the drag, not from the last move. With an origin of
  // 480, pointer times of 600 and then 720 give deltas of 120 and then 240, which is why the
  // earlier step is undone before the new one is applied.
  if (moves && IsLive(live, *object)) {
    // The start moves the notes in the list: undone, then redone anew.
    auto* action = static_cast<ResizeNoteStartAction*>(live.action);
    action->DoUndo(token, *object);
    action->SetDelta(time - live.origin, minimum);
    action->DoRedo(token, *object);
  } else if (moves) {
    live.origin = note->position;
    PerformLive(token, *object, live,
                std::make_unique<ResizeNoteStartAction>(token, *object, time - live.origin, minimum));
  }
  // Keeps the hover on the dragged note even when the pointer has left it, since LiveDragNote
  // finds the note through the hover at the next move.
  SetHoverEvent(token, note);
}

void NotesRegion::DragNoteEnd(std::int64_t time, bool shift) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = nullptr;
  NoteEvent* note = LiveDragNote(token, object);
  if (note == nullptr) return;
  const std::int64_t minimum = LiveMinimumLength(shift);
  // The end stays at least the minimum after the start: a note at view time 0 with a minimum of
  // 256 turns an end of 100 into 256.
  time = view->FromViewTime(token, std::max(time, view->ToViewTime(token, note->position) + minimum));
  const std::int64_t end = note->position + note->length;
  LiveNoteAction& live = mouse_.liveEnd;
  const bool moves = time != end;
  // Unlike a start, an end leaves the positions alone, so the action is redone over its last
  // result without an undo.
  if (moves && IsLive(live, *object)) {
    auto* action = static_cast<ResizeNotesAction*>(live.action);
    action->SetDelta(time - live.origin, minimum);
    action->DoRedo(token, *object);
  } else if (moves) {
    live.origin = end;
    // The reference length is fixed when the action is made, before the drag has changed the note;
    // zero stands for a resize that is not proportional.
    const std::int64_t reference = mouse_.proportionalResize ? note->length : 0;
    PerformLive(token, *object, live,
                std::make_unique<ResizeNotesAction>(token, *object, time - live.origin, minimum, reference));
  }
  SetHoverEvent(token, note);
}

void NotesRegion::DragVelocity(int y) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (object == nullptr) return;
  SetDragging(true);
  // Upward is positive: pressed at y 200 with the pointer at 180, the delta is 20. It is the total
  // since the press, so each redo replaces the last value.
  const std::int32_t delta = DragOrigin().y - y;
  LiveNoteAction& live = mouse_.liveVelocity;
  if (!IsLive(live, *object)) {
    PerformLive(token, *object, live, std::make_unique<EditAttackVelocityAction>(token, *object, delta));
    return;
  }
  auto* action = static_cast<EditAttackVelocityAction*>(live.action);
  action->SetDelta(delta);
  action->DoRedo(token, *object);
}

// ---------------------------------------------------------------------------
// Release.

bool NotesRegion::OnLeftUp(WidgetEvent& event) {
  const Point point{event.x, event.y};
  if (viewDrag_.tool != 0) {
    // The release point is applied before the state is cleared, because UpdateViewDrag reads its
    // tool and saved values from it.
    UpdateViewDrag(point);
    viewDrag_ = {};
    if (Widget::Captured() == this) ReleaseCapture();
    return true;
  }
  if (dragMode == 0) {
    SwitchToGhostNote(event);
    return true;
  }
  // The resizes and the velocity drag have no branch here: their action is already in the history,
  // so the release only ends the drag.
  if (!IsDragging()) {
    ClickPressedNote(event);
  } else if (dragMode == notes_drag::kRubberBand) {
    ReleaseRubberBand(event);
  } else if (dragMode == notes_drag::kMoveNotes) {
    ReleaseMove(event);
  } else if (dragMode == notes_drag::kKeyColumn) {
    ReleaseKeyColumn();
    StopKeyAudition();
  }
  // Cleared after the handlers, as ClickPressedNote still needs it.
  mouse_.pressed = nullptr;
  EndDrag();
  return true;
}

void NotesRegion::ClickPressedNote(WidgetEvent& event) {
  // Shift and Alt are read at the release, but Ctrl further down from the flags kept at the press.
  if (HasAny(event.flags, kEventShift) || mouse_.pressed == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (object == nullptr || rows_.count <= 0) return;
  UpdateHover(token, {event.x, event.y});
  // The click counts only if the fresh hover finds the pressed note under the release point. The
  // pointer is not followed before this test.
  if (hoverNote_ != mouse_.pressed) return;
  NoteEvent* note = mouse_.pressed;
  EventEditScope scope(token, *object);
  scope.Begin();
  if (HasAny(mouse_.pressFlags, kEventCtrl)) {
    // Ctrl toggles the note. A note in a bundle takes the whole bundle to its own new state, so a
    // mixed bundle ends up uniform.
    const bool on = !note->IsSelected();
    if (note->bundle != 0)
      scope.SelectBundle(note->bundle, on);
    else
      scope.SetSelected(note, on);
  } else if (!HasAny(event.flags, kEventAlt) && note->IsSelected()) {
    scope.SetFocusEvent(note);
  }
  scope.Commit();
}

void NotesRegion::ReleaseRubberBand(WidgetEvent& event) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (view == nullptr || object == nullptr || rows_.count <= 0) return;
  std::int64_t end = view->ColumnTime(event.x);
  if (!HasAny(event.flags, kEventShift)) end = SnapTime(token, end, false);
  std::int64_t from = view->FromViewTime(token, DragStartTime());
  std::int64_t to = view->FromViewTime(token, end);
  // A band drawn leftwards has its ends swapped, after both have been converted to the sequence's
  // time.
  if (from > to) std::swap(from, to);
  // The press or the release may lie outside the rows; clamping keeps both within 0 to count - 1,
  // which needs at least one row.
  const int r0 = std::clamp(std::min(mouse_.pressRow, RowOfY(event.y)), 0, rows_.count - 1);
  const int r1 = std::clamp(std::max(mouse_.pressRow, RowOfY(event.y)), 0, rows_.count - 1);
  std::vector<Event*> met;
  // Stopping at the first event from the band's end on relies on the list being ordered by
  // position.
  for (Event* e = object->FirstEvent(); e != nullptr && e->position < to; e = object->NextEvent(e)) {
    // Touching is not meeting: a note from 100 to 200 is skipped by a band that starts at 200 or
    // ends at 100.
    if (!e->IsNote() || e->End() <= from) continue;
    const int row = rows_.noteToRow[static_cast<const NoteEvent*>(e)->note & 0x7F];
    if (row >= r0 && row <= r1) met.push_back(e);
  }
  if (met.empty()) return;
  EventEditScope scope(token, *object);
  scope.Begin();
  // The band adds to the selection; notes outside it keep their state.
  for (Event* e : met) {
    if (e->IsSelected()) continue;
    scope.SetSelected(e, true);
  }
  scope.Commit();
  // The eraser is handed the notes the band met, not the whole selection. The list is moved away,
  // so this must stay its last use.
  if (CurrentTool() == edit_tool::kEraser)
    object->PerformAction(token, DeleteEventsAction::FromList(*object, std::move(met)));
}

void NotesRegion::ReleaseMove(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr || rows_.count <= 0 || !hasMoveSelection_) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (object == nullptr) return;
  // The offset is worked out again from the release point, which may differ from the last move's.
  UpdateSlideOffset(token, view->ColumnTime(event.x), RowOfY(event.y), HasAny(event.flags, kEventShift));
  const std::int64_t time = TimeOffset();
  const auto rows = static_cast<std::int32_t>(VerticalOffset());
  // A selection brought back to where it began makes no action, and so no undo step.
  if (time == 0 && rows == 0) return;
  const NoteRows shift = RowShift(rows);
  // Ctrl at the release decides between moving and copying, not the state last shown by the
  // cursor.
  if (!HasAny(event.flags, kEventCtrl)) {
    object->PerformAction(token, std::make_unique<MoveNoteEventsAction>(token, *object, time, shift));
    return;
  }
  // The copies are taken of the selection before it is cleared.
  std::unique_ptr<EditAction> copy = MakeCopyNotesAction(token, *object, time, shift);
  EventEditScope scope(token, *object);
  scope.Begin();
  scope.DeselectAll();
  scope.Commit();
  object->PerformAction(token, std::move(copy));
}

NoteRows NotesRegion::RowShift(std::int32_t rowDelta) const noexcept {
  // The shift counts rows, not semitones, so the row tables travel with it to turn notes into rows
  // and back.
  return {rowDelta, rows_.noteToRow, rows_.Shown()};
}

// ---------------------------------------------------------------------------
// View drags of the slide and zoom tools.

void NotesRegion::BeginViewDrag(Point point) {
  EditorView* view = View();
  if (view == nullptr) return;
  // A non-zero tool marks the view drag as under way; the mouse handlers and UpdateCursor test
  // just that.
  viewDrag_.tool = CurrentTool();
  viewDrag_.pressY = point.y;
  // The saved values serve twice: UpdateViewDrag measures from them, and CancelViewDrag restores
  // them.
  viewDrag_.savedStart = view->GetVisibleStart();
  viewDrag_.savedEnd = view->GetVisibleEnd();
  viewDrag_.savedScroll = verticalScroll_;
  viewDrag_.savedLevel = zoomLevel_;
  viewDrag_.savedContentHeight = ContentHeight();
  viewDrag_.savedAnchorHeight = anchorContentHeight_;
  viewDrag_.savedAnchorCentre = anchorCentre_;
  SetCapture();
  SetDragOrigin(point);
}

void NotesRegion::UpdateViewDrag(Point point) {
  EditorView* view = View();
  if (view == nullptr) return;
  const Point origin = AbsolutePosition();
  const Point viewOrigin = view->AbsolutePosition();
  // The view expects its own coordinates, so the pane's point is shifted by the distance between
  // the two origins.
  view->ZoomByDrag({point.x + origin.x - viewOrigin.x, point.y + origin.y - viewOrigin.y});
  const int dy = point.y - viewDrag_.pressY;
  if (viewDrag_.tool == edit_tool::kSlide) {
    // The content follows the pointer: from a scroll of 100, dragging down 30 pixels gives 70.
    SetVerticalScroll(viewDrag_.savedScroll - dy);
    return;
  }
  if (viewDrag_.tool != edit_tool::kZoomY && viewDrag_.tool != edit_tool::kZoomXY) return;
  // A travel of 200 pixels spans the whole range of levels. With 10 levels and a saved level of 4,
  // dragging up 40 pixels gives 4 + 2 = 6.
  const int level = std::clamp(viewDrag_.savedLevel - (dy * zoomLevelCount_) / 200, 0, zoomLevelCount_ - 1);
  if (level == zoomLevel_) return;
  SetZoomLevel(level);
  // Keeps the content at the press point in place. With scroll 100, press at 50 and the height
  // going from 600 to 1200, the scroll becomes 150 * 1200 / 600 - 50 = 250. Starting from the
  // saved values keeps rounding errors from adding up, and the test avoids dividing by zero.
  if (viewDrag_.savedContentHeight != 0) {
    verticalScroll_ = std::max(0, (viewDrag_.savedScroll + viewDrag_.pressY) * ContentHeight() /
                                          viewDrag_.savedContentHeight -
                                      viewDrag_.pressY);
  }
  RememberAnchor();
  rebuildCallback.Post();
}

void NotesRegion::CancelViewDrag() {
  EditorView* view = View();
  // The state is copied and cleared first, so nothing called below finds the view drag still under
  // way.
  const NotesViewDrag saved = viewDrag_;
  viewDrag_ = {};
  if (view != nullptr) view->SetTimeRange(saved.savedStart, saved.savedEnd);
  SetZoomLevel(saved.savedLevel);
  verticalScroll_ = saved.savedScroll;
  // The anchor is put back from the saved values and not remembered anew, which returns it to its
  // state before the drag.
  anchorContentHeight_ = saved.savedAnchorHeight;
  anchorCentre_ = saved.savedAnchorCentre;
  rebuildCallback.Post();
  if (Widget::Captured() == this) ReleaseCapture();
  CancelDrag();
}

// ---------------------------------------------------------------------------
// Wheel.

bool NotesRegion::OnWheel(WidgetEvent& event) {
  const std::uint32_t modifiers = event.flags & (kEventShift | kEventCtrl | kEventAlt);
  // Shift and Ctrl must both be held for the row zoom; other combinations go to the base class.
  if ((modifiers & (kEventShift | kEventCtrl)) != (kEventShift | kEventCtrl)) return TimelineRegion::OnWheel(event);
  EditorView* view = View();
  // Alt adds the time zoom to the row zoom below, and does not replace it.
  if ((modifiers & kEventAlt) != 0 && view != nullptr && view->TimeAreaWidth() > 0)
    view->ZoomByWheel(event.data2, event.x);
  const int level = std::clamp(zoomLevel_ + static_cast<int>(event.data2), 0, zoomLevelCount_ - 1);
  if (level == zoomLevel_) return true;
  // Read before the level changes, since ContentHeight gives the new height afterwards.
  const int oldHeight = ContentHeight();
  SetZoomLevel(level);
  // The same scaling as in UpdateViewDrag, but around the pointer and from the current scroll, as
  // each wheel step stands alone.
  if (oldHeight != 0)
    verticalScroll_ = std::max(0, (verticalScroll_ + event.y) * ContentHeight() / oldHeight - event.y);
  RememberAnchor();
  rebuildCallback.Post();
  return true;
}
