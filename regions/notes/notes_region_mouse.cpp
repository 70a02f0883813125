// The Notes pane's presses: the drum key column's width at the header
// edge, the tools' view drags, and in the note area the note under the
// pointer (select, move or copy, resize at an edge, velocity at the top
// strip; the eraser deletes, a double click deletes) or on empty space the
// rubber band or a new note drawn with the pencil. A right press, or a
// second left press, during a drag cancels it.
#include <algorithm>

#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/right_press_window.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "model/timeline/grid.h"
#include "regions/notes/notes_region.h"

namespace {

bool HasAny(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

// The first in event order, not the one selected first; null without a selected note.
NoteEvent* FirstSelectedNote(const Sequence& object) {
  for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e))
    if (e->IsNote() && e->IsSelected()) return static_cast<NoteEvent*>(e);
  return nullptr;
}

}  // namespace

// Without a view the region behaves as if the select tool were active.
int NotesRegion::CurrentTool() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->EffectiveTool() : edit_tool::kSelect;
}

// The right and bottom limits are exclusive, so a point at FirstColumn() + TimeAreaWidth() is
// already outside.
bool NotesRegion::IsInNoteArea(Point point) const noexcept {
  const EditorView* view = View();
  if (view == nullptr) return false;
  return point.x >= view->FirstColumn() && point.x < view->FirstColumn() + view->TimeAreaWidth() && point.y >= 0 &&
         point.y < RectRef().height;
}

// Clamps to the first or last row, so a drag that leaves the pane still gets a row. With no rows
// the result is 0, which is then no valid index.
int NotesRegion::RowOfY(int y) const noexcept {
  return std::clamp(RowAtY(metrics_, verticalScroll_, y), 0, std::max(0, rows_.count - 1));
}

// Returns true only when the focus was really requested here.
bool NotesRegion::TakeFocus() {
  if (IsFocused() || RectRef().height <= 0) return false;
  SetFocus();
  return true;
}

// Sends the press to the header edge, the key column or the note area, depending on the pointer
// and the tool. Each press starts from a cleared mouse_, so nothing of the previous drag leaks
// into it.
bool NotesRegion::OnLeftDown(WidgetEvent& event) {
  // While a drag runs, a further left press is treated as the cancelling right press.
  if (viewDrag_.tool != 0 || dragMode != 0) return OnRightDown(event);
  TakeFocus();
  pressCreatedNote_ = false;
  mouse_ = {};
  const Point point{event.x, event.y};
  const int tool = CurrentTool();
  const EditorView* view = View();
  if (view == nullptr) return true;
  // Tested first, so near the header edge the resize wins over the key column and the note area.
  if (drumMode_ && IsOnHeaderEdge(point)) {
    BeginHeaderResize(point);
  } else if (point.x >= 0 && point.x < view->FirstColumn()) {
    if ((tool == edit_tool::kSelect || tool == edit_tool::kPencil) && IsInKeyColumn(point))
      OnKeyColumnClick(event);
    else if (tool == edit_tool::kSlide || tool == edit_tool::kZoomY)
      BeginViewDrag(point);
  } else if (IsInNoteArea(point)) {
    if (tool == edit_tool::kSegment)
      BeginSegmentDrag(point);
    else if (tool >= edit_tool::kSlide && tool <= edit_tool::kZoomXY)
      BeginViewDrag(point);
    else if (tool == edit_tool::kSelect || tool == edit_tool::kPencil || tool == edit_tool::kEraser)
      PressNoteArea(event);
  }
  // Kept for the next press: PressOnNote must know whether the first click of a double click drew
  // the note that the second one hits.
  lastPressCreatedNote_ = pressCreatedNote_;
  return true;
}

// Decides between rubber band, existing note and new note. The exclusive lock is held throughout,
// because the selection, the edit and the drag's starting values belong together.
void NotesRegion::PressNoteArea(WidgetEvent& event) {
  const Point point{event.x, event.y};
  const int tool = CurrentTool();
  const bool shift = HasAny(event.flags, kEventShift);
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  const bool doubleClick = HasAny(event.flags, kEventDoubleClick);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (object == nullptr || rows_.count <= 0) return;
  // hoverNote_ serves as the hit test, so it is brought up to date first if the pointer has moved
  // since.
  if (point != lastPointer_) UpdateHover(token, point);
  // The hover note is stored as const for painting; editing it here rests on the exclusive lock.
  auto* note = const_cast<NoteEvent*>(hoverNote_);
  if (note == nullptr && HasAny(event.flags, kEventAlt)) {
    // The release may switch to a ghost note.
    altPressCount_ = CurrentScrollInput().LeftPressCount();
    return;
  }
  if (note != nullptr) {
    mouse_.pressed = note;
    mouse_.pressedWasSelected = note->IsSelected();
  }
  mouse_.pressFlags = event.flags;
  // The template is the first selected note, so it has to be found before the block below clears
  // the selection.
  const NoteEvent* pencilTemplate =
      tool == edit_tool::kPencil && Settings().pencilToolClone ? FirstSelectedNote(*object) : nullptr;
  // Shift clears the selection even on a note, while Ctrl on empty space keeps it so that the
  // rubber band can add to it.
  if (shift || (note == nullptr && !ctrl)) {
    EventEditScope scope(token, *object);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  const bool draws = tool == edit_tool::kPencil || (tool == edit_tool::kSelect && doubleClick);
  // Shift starts the rubber band even over a note. On empty space so does Ctrl, or any press that
  // does not draw: a single click with the select tool draws nothing, a double click or the pencil
  // does.
  if (shift || (note == nullptr && (ctrl || !draws))) {
    mouse_.pressRow = RowOfY(point.y);
    BeginTimeDrag(token, point);
  } else if (note != nullptr) {
    PressOnNote(token, *object, *note, event);
  } else {
    PencilNewNote(token, *object, pencilTemplate, NoteAtY(point.y), event);
  }
}

// Deletes the note or picks a drag mode from the modifiers, the tool and the place on the note,
// and then starts that drag. Mode 0 means there is nothing to drag.
void NotesRegion::PressOnNote(LockToken& token, Sequence& object, NoteEvent& note, WidgetEvent& event) {
  EditorView* view = View();
  const Point point{event.x, event.y};
  const int tool = CurrentTool();
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  const bool alt = HasAny(event.flags, kEventAlt);
  const bool doubleClick = HasAny(event.flags, kEventDoubleClick);
  if (tool == edit_tool::kEraser) {
    object.PerformAction(token, DeleteEventsAction::FromEvent(&note));
    // The note has left the sequence, so the pointer is dropped before a later move or release can
    // use it.
    mouse_.pressed = nullptr;
    return;
  }
  if (tool != edit_tool::kSelect && tool != edit_tool::kPencil) return;
  const NotesRegionType& settings = Settings();
  // Skipped when the previous press drew this note; otherwise a double click that creates a note
  // would delete it again with its second press.
  if (doubleClick && !HasAny(event.flags, kEventShift | kEventCtrl | kEventAlt) && !lastPressCreatedNote_ &&
      settings.doubleClickDelete) {
    object.PerformAction(token, DeleteEventsAction::FromEvent(&note));
    mouse_.pressed = nullptr;
    return;
  }
  // A note that is already selected leaves the selection alone, so a whole group can be dragged by
  // one of its notes.
  if (!ctrl && !note.IsSelected()) {
    EventEditScope scope(token, object);
    scope.Begin();
    scope.SetFocusEvent(&note);
    scope.Commit();
  }
  mouse_.pressTime = view->FromViewTime(token, view->ColumnTime(point.x));
  // The mask keeps the index within the 128 note numbers.
  mouse_.pressRow = rows_.noteToRow[note.note & 0x7F];
  SetHoverEvent(token, &note);
  mouse_.proportionalResize = false;
  const std::int64_t end = note.position + note.length;
  int mode = 0;
  bool dragging = false;
  if (ctrl) {
    mode = notes_drag::kMoveNotes;
  } else if (alt) {
    switch (doubleClick ? settings.eventAltDblClick : settings.eventAltClick) {
      case NotesEventAction::kNone:
        break;
      case NotesEventAction::kVelocity:
        mode = notes_drag::kVelocity;
        break;
      case NotesEventAction::kSize:
        // The half that was pressed decides the edge. For a note at 1000 with length 400, a press
        // at 1250 is past 1200 and moves the ends; one at 1150 moves the starts.
        mode = mouse_.pressTime > note.position + note.length / 2 ? notes_drag::kNoteEnds : notes_drag::kNoteStarts;
        SnapToGridAt(token, view->ToViewTime(token, mode == notes_drag::kNoteEnds ? end : note.position));
        break;
      case NotesEventAction::kSizeProp:
        mouse_.proportionalResize = true;
        mode = notes_drag::kNoteEnds;
        SnapToGridAt(token, view->ToViewTime(token, end));
        break;
      case NotesEventAction::kDelete:
        // Works on the selection, not just the pressed note; the step above has already dealt with
        // an unselected one.
        object.PerformAction(token, DeleteEventsAction::FromSelection(token, object, nullptr));
        mouse_.pressed = nullptr;
        return;
    }
    // An Alt drag is live from the press on, without waiting for the pointer to move.
    dragging = mode != 0;
  } else {
    mode = notes_drag::kMoveNotes;
    const Rect r = hoverRect_;
    // On notes up to 15 pixels wide only the upper half offers edges and velocity, so the lower
    // half always remains for moving. On a note 10 wide and 12 high at y 100, a press at 103 can
    // resize, one at 108 moves.
    if (tool == edit_tool::kPencil && (r.width > 15 || point.y < r.y + r.height / 2)) {
      // Four columns at either end count as the edge: for x 100 and width 40 these are 100 to 103
      // and 136 to 139.
      if (point.x < r.x + 4 || point.x > r.x + r.width - 5) {
        Rect n{};
        GetNoteRect(token, note, n);
        mouse_.hasPixelOffset = true;
        if (point.x <= r.x + r.width / 2) {
          mode = notes_drag::kNoteStarts;
          // Keeps the distance from the pointer to the note's real edge, so the edge does not jump
          // to the pointer. An edge at 100 pressed at 103 gives -3.
          mouse_.pixelOffset = n.x - point.x;
          SnapToGridAt(token, view->ToViewTime(token, note.position));
        } else {
          mode = notes_drag::kNoteEnds;
          // Measured to the note's last column: with x 100 and width 40 that is 139, so a press at
          // 137 gives 2.
          mouse_.pixelOffset = n.x + n.width - 1 - point.x;
          SnapToGridAt(token, view->ToViewTime(token, end));
        }
        dragging = true;
      } else if (r.height >= 12 && point.y < r.y + 4) {
        // Reached only between the two edge strips, and only on notes at least 12 pixels high,
        // where a 4-pixel top strip still leaves room to grab the note for a move.
        mode = notes_drag::kVelocity;
        dragging = true;
      }
    }
  }
  // An Alt action set to none still lets the note sound, but starts no drag.
  if (mode == 0) {
    if (auditionMode_)
      TimelineRegion::AuditionNote(token, note.position, note.End(), note.note, note.velocity, note.releaseVelocity);
    return;
  }
  dragMode = mode;
  // A velocity drag only captures the mouse and marks its origin; the other modes go through
  // BeginMouseDrag.
  if (mode == notes_drag::kVelocity) {
    SetCapture();
    SetDragOrigin(point);
  } else {
    BeginMouseDrag(point);
  }
  // A move is not marked as dragging yet, so PaintMovePreview shows nothing on a mere click.
  if (dragging) SetDragging(true);
  UpdateAltMode(point, alt);
  Invalidate(hoverRect_);
  if (auditionMode_)
    TimelineRegion::AuditionNote(token, note.position, note.End(), note.note, note.velocity, note.releaseVelocity);
}

// Adds a note at the snapped time and at once starts dragging its end, so one press and pull sets
// both position and length.
void NotesRegion::PencilNewNote(LockToken& token, Sequence& object, const NoteEvent* pencilTemplate, int noteNumber,
                                WidgetEvent& event) {
  EditorView* view = View();
  if (noteNumber < 0) return;
  const Point point{event.x, event.y};
  // Snapping happens in the view's time; the result is then converted to the object's time, where
  // a negative start lies before the object and is refused.
  const std::int64_t snapped = SnapTime(token, view->ColumnTime(point.x), false);
  const std::int64_t start = view->FromViewTime(token, snapped);
  if (start < 0) return;
  // An object that is not tick based gets as many samples as its rate, that is one second.
  std::int64_t length = object.GetSampleRate();
  if (object.IsTickBased()) {
    length = GridCodeToLength(view->Grid());
    if (view->Grid() == grid_code::kBar) {
      Sequence* outer = view->GetOuterObject() != nullptr ? view->GetOuterObject() : &object;
      // The bar length is looked up with the snapped view time, not with start, because the
      // signatures belong to the outer arrangement.
      const SignatureEntry* bar = outer->GetType() == ObjectType::Arrangement
                                      ? static_cast<Arrangement*>(outer)->FindSignatureSegment(snapped)
                                      : nullptr;
      length = bar != nullptr ? bar->barLength : 65536;
    }
  }
  auto* note = CreateEventOf<NoteEvent>();
  note->position = start;
  note->note = static_cast<std::uint8_t>(noteNumber);
  // A template overrides the grid length and both default velocities.
  note->length = pencilTemplate != nullptr ? pencilTemplate->length : length;
  note->velocity = pencilTemplate != nullptr ? pencilTemplate->velocity : kNewNoteVelocity;
  note->releaseVelocity = pencilTemplate != nullptr ? pencilTemplate->releaseVelocity : kNewNoteReleaseVelocity;
  // On failure the method leaves before any press state refers to the note.
  if (!object.PerformAction(token, std::make_unique<NewEventAction>(note, false, true))) return;
  if (auditionMode_)
    TimelineRegion::AuditionNote(token, start, note->End(), note->note, note->velocity, note->releaseVelocity);
  pressCreatedNote_ = true;
  mouse_.pressed = note;
  mouse_.pressTime = view->FromViewTime(token, view->ColumnTime(point.x));
  mouse_.hasPixelOffset = true;
  // With no offset the new note's end follows the pointer itself.
  mouse_.pixelOffset = 0;
  mouse_.proportionalResize = false;
  SetHoverEvent(token, note);
  dragMode = notes_drag::kNoteEnds;
  // The snapping refers to the end of the new note, since that is what the drag moves.
  SnapToGridAt(token, view->ToViewTime(token, start + note->length));
  BeginMouseDrag(point);
  SetDragging(true);
}

// ---------------------------------------------------------------------------
// Cancel.

bool NotesRegion::OnRightDown(WidgetEvent& /*event*/) {
  TakeFocus();
  // A view drag edits no events, so there is nothing to undo.
  if (viewDrag_.tool != 0) {
    CancelViewDrag();
    ForgetRightPress();
    return true;
  }
  if (dragMode == 0) return true;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Sequence* object = EditedObject(token)) {
      // A live edit is undone only while the history still stands at its stamp, so another edit
      // made since is not taken back in its place.
      for (LiveNoteAction* live : {&mouse_.liveStart, &mouse_.liveEnd, &mouse_.liveVelocity})
        if (live->action != nullptr && object->History().CurrentStamp() == live->stamp) object->History().Undo();
    }
  }
  // Comes after the undo, which still needs the stamps.
  ForgetLiveActions();
  CancelDrag();
  ForgetRightPress();
  return true;
}

void NotesRegion::ForgetLiveActions() noexcept {
  mouse_.liveStart = {};
  mouse_.liveEnd = {};
  mouse_.liveVelocity = {};
}

// Ends whatever the press had started. Unlike OnRightDown it undoes nothing: the live edits stay
// in the sequence and only the references to them are dropped.
void NotesRegion::OnCaptureLost() {
  StopKeyAudition();
  keyPress_ = {};
  if (viewDrag_.tool != 0) viewDrag_ = {};
  if (IsDragging() || dragMode != 0) EndDrag();
  ForgetLiveActions();
  hoverListener_.Post();
}

void NotesRegion::OnMouseEnter(Point /*point*/) { hoverListener_.Post(); }

void NotesRegion::SetDragging(bool dragging) {
  TimelineRegion::SetDragging(dragging);
  // The hover note is repainted whenever the drag state flips, as its look can depend on it.
  if (hoverNote_ != nullptr) Invalidate(hoverRect_);
}

// Takes the shared lock itself. Methods that already hold a token, such as PressOnNote, call the
// base's version with it instead.
void NotesRegion::AuditionNote(const NoteEvent& note) {
  if (!auditionMode_) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  TimelineRegion::AuditionNote(token, note.position, note.End(), note.note, note.velocity, note.releaseVelocity);
}
