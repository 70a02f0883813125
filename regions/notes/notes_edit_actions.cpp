/*
 * Builds the actions but does not perform them; that is left to the caller. Copies are moved in
 * time by the copy action itself and across rows here.
 */
#include "regions/notes/notes_edit_actions.h"

#include "actions/events/copy_events_action.h"
#include "actions/events/move_events_action.h"
#include "actions/events/new_event_action.h"
#include "actions/notes/note_rows.h"
#include "model/events/event.h"

std::unique_ptr<EditAction> MakeCopyNotesAction(LockToken& token, Sequence& owner, std::int64_t timeDelta,
                                                const NoteRows& rows) {
  auto copy = std::make_unique<CopyEventsAction>(token, owner, move_mode::kTime, timeDelta, 0, false);
  // The copies are in no list yet: their notes may change freely.
  for (Event* event : copy->Copies()) {
    if (!event->IsNote()) continue;
    auto* note = static_cast<NoteEvent*>(event);
    // Shifting goes by rows, not semitones, because neighbouring rows may be several notes apart.
    note->note = rows.Shift(note->note);
  }
  return copy;
}

std::unique_ptr<EditAction> MakeNewEventsAction(std::vector<Event*> events) {
  // An empty list also takes the second path, so front() is read only when there is an event.
  if (events.size() == 1) return std::make_unique<NewEventAction>(events.front(), false, true);
  return std::make_unique<NewEventsAction>(std::move(events));
}
