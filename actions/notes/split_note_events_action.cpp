/*
 * Cuts selected notes in two at a position. The constructor finds the notes and prepares a
 * right-hand copy for each without touching the sequence; redo shortens the originals and inserts
 * the copies, and undo takes the copies out and joins the lengths again. The copies belong to the
 * sequence while the action is done and to the action otherwise.
 */
#include "actions/notes/split_note_events_action.h"

#include "actions/notes/note_walk.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"

SplitNoteEventsAction::SplitNoteEventsAction(LockToken&, Sequence& owner, std::int64_t x) {
  SetName(GetText(text_id::edit_SplitEvents));
  for (Event* e = owner.FirstEvent(); e != nullptr && e->position < x; e = owner.NextEvent(e)) {
    // Notes that merely touch x are left out: one starting at x ends the loop and one ending at x
    // is skipped, so both parts have a length above zero.
    if (!e->IsNote() || !e->IsSelected() || x >= e->position + e->length) continue;
    auto* right = static_cast<NoteEvent*>(Event::Clone(e));
    right->bundle = 0;
    // A note at 100 with length 50, split at 120, gives a right part of length 30; redo then cuts
    // the left part to 20.
    right->length = e->length + e->position - x;
    right->position = x;
    records_.push_back({static_cast<NoteEvent*>(e), right});
  }
}

SplitNoteEventsAction::~SplitNoteEventsAction() {
  // Once done, the copies are linked into the sequence, and deleting them here would leave it with
  // dangling pointers.
  if (IsDone() || records_.empty()) return;
  std::vector<Event*> copies;
  for (const Record& r : records_) copies.push_back(r.right);
  DeleteOwnedEvents(copies);
}

bool SplitNoteEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // The left part stays where it stands; only its length changes.
  for (const Record& r : records_) {
    scope.SetLength(r.note, r.right->position - r.note->position, true);
    scope.Insert(r.right, r.note);
  }
  scope.Commit();
  return true;
}

bool SplitNoteEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Record& r : records_) {
    scope.Remove(r.right);
    // The old length is rebuilt from the two parts, 30 + 120 - 100 = 50 in the example above, so
    // no separate record of it is needed.
    scope.SetLength(r.note, r.right->length + r.right->position - r.note->position, true);
  }
  scope.Commit();
  return true;
}

void SplitNoteEventsAction::SelectCopies(LockToken& token, Sequence& owner) {
  std::vector<Event*> copies;
  for (const Record& r : records_) copies.push_back(r.right);
  SelectOnly(token, owner, copies);
}
