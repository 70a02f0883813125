/*
 * Holds the arithmetic for cutting events, changing the given piece in place. Callers clone the
 * event, get the source position at the cut from SourcePositionAt using the uncut original, and
 * pass it to MakeHead or MakeTail.
 */
#include "actions/segments/segment_split.h"

#include "model/events/event.h"
#include "model/timeline/position_conversion.h"

std::int64_t SourcePositionAt(LockToken& token, const Sequence& owner, const Event& event, std::int64_t p) {
  if (!event.IsSource()) return 0;
  const auto& user = static_cast<const SourceEvent&>(event);
  if (user.Source() == nullptr) return 0;
  return SourcePositionOfEvent(token, owner, p, user);
}

bool FollowsSourceLength(const Event& event) noexcept {
  return event.IsSound() && (event.flags & event_flags::kFollowsSound) != 0;
}

void MakeHead(Event& piece, std::int64_t cut, std::int64_t sourceAtCut) {
  if (FollowsSourceLength(piece)) {
    auto& sound = static_cast<SoundEvent&>(piece);
    // An offset of 1000 cut at source position 4000 leaves 3000 samples.
    sound.sampleLength = sourceAtCut - sound.sourceOffset;
    return;
  }
  piece.length = cut - piece.position;
}

void MakeTail(Event& piece, std::int64_t start, std::int64_t removed, std::int64_t sourceFrom) {
  if (piece.IsSource()) {
    auto& user = static_cast<SourceEvent&>(piece);
    // Kept because the sample length shrinks by the offset's advance: offset 1000 with 5000
    // samples, continued from 4000, leaves 2000.
    const std::int64_t oldOffset = user.sourceOffset;
    user.sourceOffset = sourceFrom;
    if (FollowsSourceLength(piece)) {
      static_cast<SoundEvent&>(piece).sampleLength += oldOffset - sourceFrom;
      piece.position = start;
      return;
    }
  }
  piece.length -= removed;
  piece.position = start;
}
