/*
 * Resizes the notes that were selected when the action was built, by moving either their starts or
 * their ends. Both actions compute from recorded values and limit each result by a minimum length
 * and by the neighbouring note of the same note number. Moving a start can change the note's place
 * in the position-ordered list, so that action removes and reinserts notes and remembers their
 * places for undo. Moving an end changes only lengths, so its redo can be repeated without an
 * undo.
 */
#include "actions/notes/resize_note_actions.h"

#include <algorithm>

#include "actions/events/event_action_support.h"
#include "actions/notes/note_walk.h"

namespace {
// Walks back through the list from the note, passing over other events and other note numbers;
// null when no earlier note has this number.
NoteEvent* PreviousSamePitch(const Sequence& owner, const NoteEvent& note) {
  for (Event* e = owner.PreviousEvent(&note); e != nullptr; e = owner.PreviousEvent(e))
    if (e->IsNote() && static_cast<NoteEvent*>(e)->note == note.note) return static_cast<NoteEvent*>(e);
  return nullptr;
}

// Moves the note's start to position, its end staying.
void MoveStart(EventEditScope& scope, NoteEvent& note, std::int64_t position) {
  // The neighbour is looked up while the note is still linked, and the note is unlinked before its
  // position changes, since the list is ordered by position. The length is corrected first because
  // it needs the old position: 100 with length 50, moved to 120, gets length 30 and still ends at
  // 150.
  Event* hint = scope.PreviousEvent(&note);
  scope.Remove(&note);
  note.length += note.position - position;
  note.position = position;
  scope.Insert(&note, hint);
}
}  // namespace

ResizeNoteStartAction::ResizeNoteStartAction(LockToken&, Sequence& owner, std::int64_t delta,
                                             std::int64_t minimumLength)
    : delta_(delta), minimumLength_(std::max<std::int64_t>(minimumLength, 1)) {
  for (NoteEvent* n : SelectedNotes(owner)) {
    records_.push_back({n, n->position});
    notes_.push_back(n);
  }
  SetName(records_.size() >= 2 ? L"Resize note events from start position" : L"Resize note event from start position");
}

void ResizeNoteStartAction::SetDelta(std::int64_t delta, std::int64_t minimumLength) noexcept {
  delta_ = delta;
  minimumLength_ = std::max<std::int64_t>(minimumLength, 1);
}

bool ResizeNoteStartAction::DoRedo(LockToken& token, Sequence& owner) {
  // Listeners hear of all the notes once.
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  // Captured before the first note moves, since undo needs the order from before this redo.
  places_.Capture(owner, notes_);
  for (const Record& r : records_) {
    NoteEvent& note = *r.note;
    const std::int64_t end = note.position + note.length;
    // The start follows the recorded position but stays at least the minimum length before the
    // end, and not below 0. With position 100, length 50, minimum 10 and delta 80, it stops at 140
    // instead of 180.
    std::int64_t f = std::max<std::int64_t>(std::min(end - minimumLength_, r.position + delta_), 0);
    if (const NoteEvent* previous = PreviousSamePitch(owner, note)) {
      const std::int64_t previousEnd = previous->position + previous->length;
      // A start inside the previous note of the same number is pushed to that note's end; the cap
      // at this note's own end keeps the length from going negative.
      if (f < previousEnd) f = std::min(end, previousEnd);
    }
    if (f != note.position) MoveStart(scope, note, f);
  }
  scope.Commit();
  return true;
}

bool ResizeNoteStartAction::DoUndo(LockToken& token, Sequence& owner) {
  // Listeners hear of all the notes once.
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  // The notes go back to their places, also among notes of equal position.
  for (const Record& r : records_) {
    NoteEvent& note = *r.note;
    // A note the redo left in place stays linked. The others are only unlinked here and given
    // their old values, length first; places_.Restore links them in again after the loop.
    if (note.position == r.position) continue;
    scope.Remove(&note);
    note.length += note.position - r.position;
    note.position = r.position;
  }
  places_.Restore(scope, false);
  scope.Commit();
  return true;
}

ResizeNotesAction::ResizeNotesAction(LockToken&, Sequence& owner, std::int64_t delta, std::int64_t minimumLength,
                                     std::int64_t proportionalBase)
    : delta_(delta), minimumLength_(std::max<std::int64_t>(minimumLength, 1)), base_(proportionalBase) {
  for (NoteEvent* n : SelectedNotes(owner)) records_.push_back({n, n->length});
  const bool many = records_.size() >= 2;
  if (base_ != 0) SetName(many ? L"Proportionally resize note events" : L"Resize note event");
  else SetName(many ? L"Resize note events" : L"Resize note event");
}

void ResizeNotesAction::SetDelta(std::int64_t delta, std::int64_t minimumLength) noexcept {
  delta_ = delta;
  minimumLength_ = std::max<std::int64_t>(minimumLength, 1);
}

bool ResizeNotesAction::DoRedo(LockToken& token, Sequence& owner) {
  // A proportional resize whose total is zero or less returns before any scope opens, so the notes
  // keep the lengths they have at that moment. With a base of 0 the delta is simply added to each
  // length.
  const std::int64_t total = base_ + delta_;
  if (base_ != 0 && total <= 0) return true;
  // Listeners hear of all the notes once.
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Record& r : records_) {
    NoteEvent& note = *r.note;
    // Scaling starts from the recorded length, so repeated redos do not compound. Base 480 and
    // delta 240 turn length 100 into 720 * 100 / 480 = 150; multiplying before the integer
    // division keeps the fraction.
    const std::int64_t length = base_ != 0 ? total * r.length / base_ : r.length + delta_;
    std::int64_t end = note.position + std::max(length, minimumLength_);
    // The search ends at the first event at or past the new end, because later ones cannot be
    // overlapped. A next note of the same number cuts the end even below the minimum: start 0,
    // minimum 30 and a next note at 20 give length 20.
    for (Event* e = owner.NextEvent(&note); e != nullptr && e->position < end; e = owner.NextEvent(e))
      if (e->IsNote() && static_cast<NoteEvent*>(e)->note == note.note) {
        end = std::min(end, e->position);
        break;
      }
    if (note.position + note.length != end) scope.SetLength(&note, end - note.position, true);
  }
  scope.Commit();
  return true;
}

bool ResizeNotesAction::DoUndo(LockToken& token, Sequence& owner) {
  // Listeners hear of all the notes once.
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  // The redo moved no starts, so putting the lengths back is enough.
  for (const Record& r : records_)
    if (r.note->length != r.length) scope.SetLength(r.note, r.length, true);
  scope.Commit();
  return true;
}
