/*
 * Finds the sequence event that has a ghost note at a given time and note number. GhostEventAt
 * walks the arrangement's events, drops those GhostNoteRules rejects, converts the time into the
 * source's own time and looks for a sounding note there. Both loops stop at the first event
 * starting after the time, so they rely on lists ordered by position.
 */
#include "regions/notes/ghost_notes.h"

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"

bool GhostNoteRules::Shows(const Event& event) const {
  if (!event.IsSeq() || (hideMuted && event.IsMuted())) return false;
  const auto& play = static_cast<const SourceEvent&>(event);
  const auto* source = static_cast<const Sequence*>(play.Source());
  if (source == nullptr || !source->IsTickBased()) return false;
  // Several events may play the same source, so only one with the same range and offset as well
  // counts as the edited one.
  if (source == editedSource && play.position == editedStart && play.End() == editedEnd &&
      play.sourceOffset == editedOffset)
    return false;
  const auto* track = static_cast<const Track*>(play.track);
  return track != nullptr && !track->hidden && !(hideMuted && track->silent) &&
         track->Properties().drumMapMode == drumMode;
}

SourceEvent* GhostEventAt(const Arrangement& arrangement, std::int64_t time, int note, const GhostNoteRules& rules) {
  SourceEvent* found = nullptr;
  std::int64_t latestStart = 0;
  for (const Event* event = arrangement.FirstEvent(); event != nullptr && event->position <= time;
       event = arrangement.NextEvent(event)) {
    if (time >= event->End() || !rules.Shows(*event)) continue;
    auto& play = const_cast<SourceEvent&>(static_cast<const SourceEvent&>(*event));
    const auto* source = static_cast<const Sequence*>(play.Source());
    if (source->GetKind() != SequenceKind::Notes) continue;
    const double stretch = play.stretch > 0 ? play.stretch : 1.0;
    // An event at 1000 with offset 0 and stretch 2 puts time 1400 at source time 200; start below
    // runs the same mapping backwards.
    const std::int64_t at = play.sourceOffset + static_cast<std::int64_t>(static_cast<double>(time - play.position) / stretch);
    for (const Event* e = source->FirstEvent(); e != nullptr && e->position <= at; e = source->NextEvent(e)) {
      if (!e->IsNote() || static_cast<const NoteEvent*>(e)->note != note || at >= e->End()) continue;
      if (rules.hideMuted && e->IsMuted()) continue;
      const std::int64_t start =
          play.position + static_cast<std::int64_t>(static_cast<double>(e->position - play.sourceOffset) * stretch);
      if (found == nullptr || start >= latestStart) {
        found = &play;
        latestStart = start;
      }
    }
  }
  return found;
}
