#include "actions/events/new_track_source_event.h"

#include <memory>

#include "actions/compound_action.h"
#include "actions/events/new_event_action.h"
#include "actions/sizing/size_source_event_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "model/tracks/new_source_sequence.h"
#include "model/tracks/source_event_span.h"
#include "model/tracks/track.h"

namespace {

void PerformStep(LockToken& token, CompoundAction* action, Arrangement& arrangement,
                 std::unique_ptr<EditAction> step) {
  if (action != nullptr) action->PerformAndAppend(token, arrangement, std::move(step));
  else arrangement.PerformAction(token, std::move(step));
}

// A Sound event sized as a sequence event would keep deriving its length
// from its source length; its own action gives it the new length.
std::unique_ptr<EditAction> LengthenTo(SourceEvent& event, std::int64_t end) {
  const std::int64_t length = end - event.position;
  if (event.IsSound())
    return std::make_unique<SizeSoundEventAction>(static_cast<SoundEvent*>(&event), event.position, length,
                                                  event.sourceOffset);
  return std::make_unique<SizeSequenceEventAction>(&event, event.position, length, event.sourceOffset,
                                                   event.stretch);
}

}  // namespace

SourceEvent* NewTrackSourceEvent(LockToken& token, CompoundAction* action, std::int64_t start, std::int64_t end,
                               std::int64_t position, bool existingOnly, SequenceKind kind, Track& track) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return nullptr;
  const SourceEventSpan span = FindSourceEventSpan(track, start, end, position, kind);
  if (span.containing != nullptr) return span.containing;
  if (existingOnly || span.Empty()) return nullptr;
  if (span.extendEarlier) {
    PerformStep(token, action, *arrangement, LengthenTo(*span.earlier, span.end));
    return span.earlier;
  }
  SourceEvent* event = nullptr;
  if (kind == SequenceKind::Sound) {
    Sound* sound = MakeSourceSound(token, *arrangement, track);
    if (sound == nullptr) return nullptr;
    auto* played = CreateEventOf<SoundEvent>();
    played->Init(span.start, span.end - span.start, 0, sound, &track);
    event = played;
  } else {
    Sequence* sequence = MakeSourceSequence(token, *arrangement, track, kind);
    if (sequence == nullptr) return nullptr;
    event = CreateEventOf<SourceEvent>();
    event->Set(span.start, span.end - span.start, 0, 1.0, sequence, &track);
  }
  // The source was made for this event: it leaves and returns with it.
  PerformStep(token, action, *arrangement, std::make_unique<NewEventAction>(event, true, true));
  return event;
}
