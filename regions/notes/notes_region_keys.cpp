// The Notes pane's keys on the selected notes: the arrows step the
// selection from note to note (with Ctrl or Shift they move the notes by a
// grid step or by rows), + and - change the attack velocity (with Ctrl the
// lengths), Insert duplicates the selection after itself or adds a note,
// Home and End scroll to the selection. Everything else goes on to the
// timeline pane's keys.
#include <algorithm>
#include <vector>

#include "actions/events/move_events_action.h"
#include "actions/notes/move_note_events_action.h"
#include "actions/notes/note_value_actions.h"
#include "actions/notes/resize_note_actions.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "regions/notes/notes_edit_actions.h"
#include "regions/notes/notes_region.h"

namespace {

// Maps key presses to selection steps, edits and scrolling, with OnKey choosing by key and exact
// modifier combination. The edits share one sequence: BeginSelectionEdit collects the selected
// notes into a SelectionEdit that also holds the project lock, the method checks its limits, and
// FinishSelectionEdit performs the action and plays the first note. Steps instead pick a
// neighbouring note and pass it to SelectOnlyNote, which plays it and scrolls to it. These methods
// return true even when nothing can change, so the key does not reach the timeline pane.
constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr int kInsert = 0x2D, kHome = 0x24, kEnd = 0x23;
constexpr int kPlus = 0xBB, kMinus = 0xBD;
constexpr int kVelocityStep = 8;
constexpr int kOctave = 12;
// The last tick a note may end at (99,998 whole notes).
constexpr std::int64_t kTimelineLimit = 99998LL * 65536;

// Keeps the object's event order. The callers rely on it when they take the front note as the
// earliest one.
std::vector<NoteEvent*> NotesOf(const Sequence& object) {
  std::vector<NoteEvent*> notes;
  for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e))
    if (e->IsNote()) notes.push_back(static_cast<NoteEvent*>(e));
  return notes;
}

std::vector<NoteEvent*> SelectedOf(const std::vector<NoteEvent*>& notes) {
  std::vector<NoteEvent*> selected;
  for (NoteEvent* n : notes)
    if (n->IsSelected()) selected.push_back(n);
  return selected;
}

}  // namespace

// Scrolls as little as possible. With 1000 to 2000 visible, a note from 2100 to 2300 gives 1300,
// so that its end meets the right edge, and one from 500 to 600 gives 500. A range at least as
// long as the view is shown from its start. The view must exist.
std::int64_t NotesRegion::ScrollStartToShow(LockToken& token, std::int64_t start, std::int64_t end) const {
  const EditorView* view = View();
  const std::int64_t visibleStart = view->GetObjectVisibleStart();
  const std::int64_t visibleEnd = view->GetObjectVisibleEnd();
  (void)token;
  if (start >= visibleStart && end <= visibleEnd) return visibleStart;
  const std::int64_t length = visibleEnd - visibleStart;
  if (start < visibleStart || end - start >= length) return std::max<std::int64_t>(0, start);
  return std::max<std::int64_t>(0, end - length);
}

// The inner block ends the edit scope before the note is played and scrolled to.
void NotesRegion::SelectOnlyNote(LockToken& token, Sequence& object, NoteEvent& note) {
  {
    EventEditScope scope(token, object);
    scope.Begin();
    scope.SetFocusEvent(&note);
    scope.Commit();
  }
  AuditionNote(note);
  ScrollToShow(token, note.position, note.position + note.length, note.note);
}

// A note of -1 leaves the vertical scroll alone. No animation starts when both targets equal the
// current position.
void NotesRegion::ScrollToShow(LockToken& token, std::int64_t start, std::int64_t end, int note) {
  const EditorView* view = View();
  const std::int64_t time = ScrollStartToShow(token, start, end);
  const int vertical = note >= 0 ? ScrollToShowNote(note) : verticalScroll_;
  if (time != view->GetObjectVisibleStart() || vertical != verticalScroll_)
    AnimateScrollTo(time, verticalScroll_, vertical);
}

bool NotesRegion::OnKey(int virtualKey, int keyFlags) {
  if ((keyFlags & kKeyReleased) != 0) return TimelineRegion::OnKey(virtualKey, keyFlags);
  // The modifiers are compared as a whole, so Ctrl with Shift matches neither case and such arrow
  // keys go on to the timeline pane.
  const int modifiers = keyFlags & (kKeyShift | kKeyCtrl | kKeyAlt);
  const bool repeat = (keyFlags & kKeyRepeat) != 0;
  const bool none = modifiers == 0;
  const bool ctrl = modifiers == kKeyCtrl;
  const bool shift = modifiers == kKeyShift;
  switch (virtualKey) {
    case kLeft:
    case kRight:
      if (none) return StepSelection(virtualKey == kRight ? 1 : -1, false);
      if (ctrl) return MoveSelectionInTime(virtualKey == kRight ? 1 : -1);
      break;
    case kUp:
    case kDown:
      if (none) return StepSelection(virtualKey == kDown ? 1 : -1, true);
      if (ctrl || shift) {
        // Shift moves by an octave, which is 12 rows here. In drum mode it moves by one row, as
        // Ctrl does.
        const int rows = shift && !drumMode_ ? kOctave : 1;
        return MoveSelectionByRows(virtualKey == kDown ? rows : -rows);
      }
      break;
    case kPlus:
    case kMinus:
      if (none) return ChangeVelocity(virtualKey == kPlus ? kVelocityStep : -kVelocityStep);
      if (ctrl) return ChangeLength(virtualKey == kPlus ? 1 : -1);
      break;
    case kInsert:
      InsertNotes(modifiers);
      return true;
    case kHome:
      // Automatic repeats of a held key go to the base class, so the scroll is not started again
      // and again.
      if (none && !repeat) {
        ScrollToSelection();
        return true;
      }
      break;
    case kEnd:
      if (none && !repeat) {
        ScrollToNotes(true);
        return true;
      }
      break;
    default:
      break;
  }
  return TimelineRegion::OnKey(virtualKey, keyFlags);
}

bool NotesRegion::StepSelection(int direction, bool vertical) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (object == nullptr) return true;
  const std::vector<NoteEvent*> notes = NotesOf(*object);
  if (notes.empty()) return true;
  const auto firstSelected = std::find_if(notes.begin(), notes.end(), [](NoteEvent* n) { return n->IsSelected(); });
  // With notes A, B, C, D and B and C selected, left goes to A and right to D. With no selection
  // either direction takes the first note, and at the ends the selection stays.
  if (!vertical) {
    NoteEvent* target = nullptr;
    if (firstSelected == notes.end()) {
      target = notes.front();
    } else if (direction < 0) {
      if (firstSelected != notes.begin()) target = *(firstSelected - 1);
    } else {
      const auto lastSelected =
          std::find_if(notes.rbegin(), notes.rend(), [](NoteEvent* n) { return n->IsSelected(); });
      // This is a reverse iterator, so subtracting one moves forward in time, to the note after
      // the last selected one.
      if (lastSelected != notes.rbegin()) target = *(lastSelected - 1);
    }
    if (target != nullptr) SelectOnlyNote(token, *object, *target);
    return true;
  }
  if (firstSelected == notes.end()) return true;
  // Vertical steps start from the first selected note only, even when several are selected.
  const NoteEvent& s = **firstSelected;
  const int row = rows_.noteToRow[s.note & 0x7F];
  NoteEvent* best = nullptr;
  int bestRow = 0;
  for (NoteEvent* n : notes) {
    // Only notes that overlap the starting note in time are candidates; one that merely touches
    // its start or end is not.
    if (n->position >= s.End() || n->End() <= s.position) continue;
    const int at = rows_.noteToRow[n->note & 0x7F];
    if (at < 0 || (direction < 0 ? at >= row : at <= row)) continue;
    // The nearest row in the direction wins. The comparison is strict, so of several notes on that
    // row the earliest is kept.
    if (best == nullptr || (direction < 0 ? at > bestRow : at < bestRow)) {
      best = n;
      bestRow = at;
    }
  }
  if (best != nullptr) SelectOnlyNote(token, *object, *best);
  return true;
}

// On success the object and the view exist and the selection is not empty, so callers may use them
// without further checks. With tickBasedOnly set, objects that are not tick based are refused,
// which limits moving in time and changing lengths to tick based ones.
bool NotesRegion::BeginSelectionEdit(SelectionEdit& edit, bool tickBasedOnly) {
  edit.object = EditedObject(edit.token);
  if (edit.object == nullptr || View() == nullptr || (tickBasedOnly && !edit.object->IsTickBased())) return false;
  edit.selected = SelectedOf(NotesOf(*edit.object));
  return !edit.selected.empty();
}

void NotesRegion::FinishSelectionEdit(SelectionEdit& edit, std::unique_ptr<EditAction> action) {
  edit.object->PerformAction(edit.token, std::move(action));
  // Played after the action, so the note has to outlive it.
  AuditionNote(*edit.selected.front());
}

bool NotesRegion::MoveSelectionInTime(int direction) {
  const EditorView* view = View();
  SelectionEdit edit;
  if (!BeginSelectionEdit(edit, true)) return true;
  const std::vector<NoteEvent*>& selected = edit.selected;
  const std::int64_t step = GridCodeToLength(view->Grid());
  // The front note is the earliest, so checking it covers the whole selection. With a step of 4096
  // and a first note at 2048 nothing moves, rather than the notes being squeezed against the
  // start.
  if (direction < 0 && selected.front()->position < step) return true;
  // Every note is checked here, because an earlier, longer note can end after the last one.
  if (direction > 0 && std::any_of(selected.begin(), selected.end(),
                                   [&](const NoteEvent* n) { return n->End() + step > kTimelineLimit; }))
    return true;
  FinishSelectionEdit(edit, std::make_unique<MoveEventsAction>(edit.token, *edit.object, move_mode::kTime,
                                                              direction * step, 0));
  return true;
}

bool NotesRegion::MoveSelectionByRows(int rows) {
  SelectionEdit edit;
  if (!BeginSelectionEdit(edit, false)) return true;
  for (const NoteEvent* n : edit.selected) {
    const int row = rows_.noteToRow[n->note & 0x7F];
    // One note leaving the rows stops the whole move, which keeps the chord's shape: from row 5,
    // an octave up would be row -7. Notes without a row do not block it.
    if (row >= 0 && (row + rows < 0 || row + rows >= rows_.count)) return true;
  }
  FinishSelectionEdit(edit, std::make_unique<MoveNoteEventsAction>(edit.token, *edit.object, 0, RowShift(rows)));
  return true;
}

bool NotesRegion::ChangeVelocity(int delta) {
  SelectionEdit edit;
  if (!BeginSelectionEdit(edit, false)) return true;
  auto action = std::make_unique<EditAttackVelocityAction>(edit.token, *edit.object, delta);
  // An action that reports no change is dropped, so it is neither performed nor played.
  if (action->Changes()) FinishSelectionEdit(edit, std::move(action));
  return true;
}

bool NotesRegion::ChangeLength(int direction) {
  const EditorView* view = View();
  SelectionEdit edit;
  if (!BeginSelectionEdit(edit, true)) return true;
  const std::vector<NoteEvent*>& selected = edit.selected;
  const std::int64_t step = direction * GridCodeToLength(view->Grid());
  // The two extremes stand for the whole selection. Shortening by 4096 is refused if the shortest
  // note is 4096 long, as nothing would remain of it.
  const auto [shortest, longest] = std::minmax_element(
      selected.begin(), selected.end(), [](const NoteEvent* a, const NoteEvent* b) { return a->length < b->length; });
  if ((*shortest)->length + step <= 0 || (*longest)->length + step > kTimelineLimit) return true;
  // With snapping on, the minimum length handed to the action is one grid step, otherwise one
  // tick.
  const std::int64_t minimum = view->SnapEnabled() ? std::abs(step) : 1;
  FinishSelectionEdit(edit, std::make_unique<ResizeNotesAction>(edit.token, *edit.object, step, minimum, 0));
  return true;
}

void NotesRegion::ScrollToSelection() {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* object = EditedObject(token);
  std::int64_t start = 0;
  std::int64_t end = 0;
  if (object == nullptr || view == nullptr || !object->GetSelectionExtent(start, end)) return;
  // Centring is worked out in view time, where the visible length is measured, and the result is
  // converted back for scrolling.
  start = view->ToViewTime(token, start);
  end = view->ToViewTime(token, end);
  const std::int64_t length = view->GetVisibleLength();
  // A selection shorter than the view is centred: 3000 to 3400 in a view of 1000 starts the view
  // at 2700. A longer one is shown from its start. A negative start becomes 0 before it is
  // converted.
  std::int64_t target = end - start < length ? (start + end) / 2 - length / 2 : start;
  target = view->FromViewTime(token, std::max<std::int64_t>(0, target));
  if (target != view->GetObjectVisibleStart()) AnimateScrollTo(target, verticalScroll_, verticalScroll_);
}
