/*
 * Prepares, performs and reverts the cut of one source event. Prepare leaves the event untouched
 * and builds the right part, Split shortens the event and inserts that part, and Join takes it out
 * and gives the event its length back.
 */
#include "actions/sizing/split_part.h"

#include "actions/events/event_action_support.h"
#include "actions/sizing/reposition_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/position_conversion.h"

std::optional<SplitPart> SplitPart::Prepare(LockToken& token, const Sequence& owner, Event* event,
                                            std::int64_t x) {
  // Both bounds are strict so that neither half is empty: an event from 100 to 200 is not cut at
  // 100 or at 200.
  if (!event->IsSource() || !(event->position < x && x < event->End())) return std::nullopt;
  auto* source = static_cast<SourceEvent*>(event);
  const bool hasSource = source->Source() != nullptr;
  const std::int64_t rightOffset = hasSource ? SourcePositionOfEvent(token, owner, x, *source) : 0;
  auto* right = static_cast<SourceEvent*>(Event::CloneWithoutBundle(event));
  right->position = x;
  right->sourceOffset = rightOffset;
  // With position 100, length 50 and x = 120, the left part gets 20 units and the right part 30.
  SplitPart part{event, right, event->length, x - event->position, false};
  right->length = event->End() - x;
  if (event->IsSound()) {
    auto* sound = static_cast<SoundEvent*>(event);
    auto* rightSound = static_cast<SoundEvent*>(right);
    rightSound->fadeIn = 0;
    if (sound->flags & event_flags::kFollowsSound) {
      // The right part plays up to the same source end: offset 1000 with 5000 frames, cut at
      // source frame 3000, leaves it 3000 frames.
      rightSound->sampleLength = sound->sourceOffset + sound->sampleLength - rightOffset;
      part.oldLength = sound->sampleLength;
      part.followsSound = true;
    }
  }
  return part;
}

void SplitPart::Split(EventEditScope& scope) const {
  ReplaceInPlace(scope, event, [&] {
    if (event->IsSound()) {
      auto* sound = static_cast<SoundEvent*>(event);
      sound->flags &= ~event_flags::kFollowsSound;
      sound->fadeOut = 0;
    }
    event->length = leftLength;
  });
  InsertResolvingSource(scope, right, event);
}

void SplitPart::Join(EventEditScope& scope) const {
  RemoveReleasingSource(scope, right);
  ReplaceInPlace(scope, event, [&] {
    if (followsSound) {
      auto* sound = static_cast<SoundEvent*>(event);
      sound->flags |= event_flags::kFollowsSound;
      sound->sampleLength = oldLength;
    } else {
      event->length = oldLength;
    }
    // Split zeroed the event's fade-out, so it is fetched from the right part, which still has it.
    if (event->IsSound()) static_cast<SoundEvent*>(event)->fadeOut = static_cast<SoundEvent*>(right)->fadeOut;
  });
}
