/*
 * Makes a note player due at the earlier of its first pending note-off and its cursor event; on a
 * tie the note-off goes first.
 */
#include "engine/players/sequence_player.h"

#include "model/events/event.h"

void SequencePlayer::ScheduleNext(LockToken& token) {
  dueAction = DueAction::None;
  std::int64_t a = kNever;
  if (const NoteOffRecord* record = pendingNoteOffs.First(); record != nullptr && record->noteOffPosition < a) {
    a = record->noteOffPosition;
    dueAction = DueAction::NoteOff;
  }
  if (eventCursor != nullptr && eventCursor->position < a) {
    a = eventCursor->position;
    dueAction = DueAction::Event;
  }
  FinishSchedule(token, a);
}
