/*
 * Copies the notes of a sequence to a drop position in two passes, the first finding the lowest
 * note so that the second can shift them by one common interval.
 */
#include "regions/notes/dropped_notes.h"

#include <algorithm>

#include "model/events/event.h"
#include "model/sequences/sequence.h"

std::vector<Event*> DroppedNoteCopies(const Sequence& source, std::int64_t time, int targetNote) {
  std::vector<Event*> copies;
  int lowest = 127;
  for (const Event* e = source.FirstEvent(); e != nullptr; e = source.NextEvent(e))
    if (e->IsNote()) lowest = std::min<int>(lowest, static_cast<const NoteEvent*>(e)->note);
  // Notes 60 and 64 dropped on 62 shift by 2 to 62 and 66. A source without notes leaves lowest at
  // 127, but then nothing is copied.
  const int shift = targetNote >= 0 ? targetNote - lowest : 0;
  for (const Event* e = source.FirstEvent(); e != nullptr; e = source.NextEvent(e)) {
    if (!e->IsNote()) continue;
    const auto& from = static_cast<const NoteEvent&>(*e);
    auto* note = CreateEventOf<NoteEvent>();
    note->position = time + from.position;
    note->length = from.length;
    note->note = static_cast<std::uint8_t>(std::clamp(from.note + shift, 0, 127));
    note->velocity = from.velocity;
    note->releaseVelocity = from.releaseVelocity;
    note->flags |= event_flags::kSelected;
    copies.push_back(note);
  }
  return copies;
}
