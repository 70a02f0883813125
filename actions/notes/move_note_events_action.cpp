/*
 * Works out each note's target number once, at construction, and then moves back and forth between
 * two states. Redo and undo both run Shift, with opposite deltas, and must alternate because the
 * note numbers are exchanged and not set.
 */
#include "actions/notes/move_note_events_action.h"

#include <utility>

#include "actions/notes/note_walk.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"

MoveNoteEventsAction::MoveNoteEventsAction(LockToken&, Sequence& owner, std::int64_t positionDelta,
                                           const NoteRows& rows)
    : delta_(positionDelta) {
  SetName(GetText(text_id::edit_MoveEvents));
  events_ = CollectSelectedEvents(owner);
  for (Event* e : events_)
    records_.push_back({e, e->IsNote() ? rows.Shift(static_cast<NoteEvent*>(e)->note) : std::uint8_t{0}});
}

void MoveNoteEventsAction::Shift(LockToken& token, Sequence& owner, std::int64_t delta) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // Events leave the list before their positions change and return afterwards, since position
  // decides their place in it.
  moved_.Remove(scope, events_);
  for (Record& r : records_) {
    // A note at 60 with 62 recorded becomes 62 with 60 recorded, ready for the way back.
    if (r.event->IsNote()) std::swap(static_cast<NoteEvent*>(r.event)->note, r.note);
    r.event->position += delta;
  }
  moved_.Insert(scope, events_);
  scope.Commit();
}

bool MoveNoteEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  Shift(token, owner, delta_);
  return true;
}

bool MoveNoteEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  Shift(token, owner, -delta_);
  return true;
}
