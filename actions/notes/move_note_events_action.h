#pragma once
// Moves the selected events in time and their notes across the rows of
// the notes region; a note whose target row does not exist keeps its note
// number but still moves in time.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"
#include "actions/notes/note_rows.h"

struct Event;

class MoveNoteEventsAction : public EditAction {
 public:
  MoveNoteEventsAction(LockToken& token, Sequence& owner, std::int64_t positionDelta, const NoteRows& rows);

  // Moves the events by delta and exchanges each note's number with the
  // recorded one, so that Shift(d) then Shift(-d) restores both; the second
  // puts the events back exactly where the first took them from.
  void Shift(LockToken& token, Sequence& owner, std::int64_t delta);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Record {
    Event* event;
    std::uint8_t note;  // the other note number of a Note event
  };
  std::int64_t delta_;
  std::vector<Record> records_;
  std::vector<Event*> events_;  // the records' events, in list order
  MovedEvents moved_;
};
