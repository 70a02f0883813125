/*
 * Converts between command ids and fade shapes by plain arithmetic on the id runs, and searches a
 * track's events for the partner of a crossfade.
 */
#include "regions/tracks/fade_shapes.h"

#include "model/events/event.h"
#include "model/events/track_event_list.h"

std::optional<FadeCommand> FadeCommandOf(int commandId) noexcept {
  if (commandId < kFirstFadeInCommand || commandId > kLastFadeCommand) return std::nullopt;
  // With eleven rows, an index of 25 gives kind 25 / 11 = 2, Crossfade, and row 25 % 11 = 3, the
  // shape {0, 31}.
  const int index = commandId - kFirstFadeInCommand;
  const int rows = int(FadeShapeTable.size());
  return FadeCommand{static_cast<FadeCommandKind>(index / rows), FadeShapeTable[std::size_t(index % rows)]};
}

int FirstFadeCommand(FadeCommandKind kind) noexcept {
  return kFirstFadeInCommand + static_cast<int>(kind) * int(FadeShapeTable.size());
}

SoundEvent* FindCrossfadePartner(const TrackEventList& track, const SoundEvent& event, bool atStart) noexcept {
  const std::int64_t start = event.position;
  const std::int64_t end = event.End();
  SoundEvent* found = nullptr;
  // Stopping at the first event that starts at or after the end relies on the list running in
  // position order.
  for (Event* e = track.events.First(); e != nullptr && e->position < end; e = track.events.Next(e)) {
    if (e == &event || !e->IsSound()) continue;
    if (atStart) {
      if (e->position <= start && e->End() > start && e->End() < end) found = static_cast<SoundEvent*>(e);
    } else if (e->position >= start && e->End() >= end) {
      return static_cast<SoundEvent*>(e);
    }
  }
  return found;
}
