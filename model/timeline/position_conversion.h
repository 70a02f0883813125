#pragma once
// Conversion of positions between sequence-class objects: arrangement
// ticks, a nested sequence's ticks and a sound's samples, with or without a
// stretch factor. Each returns `offset` plus the distance from `reference`
// to `position`, measured in `from` and expressed in `to`.

#include <cstdint>

#include "core/project_lock.h"
#include "core/saturating_math.h"

class Sequence;
struct SourceEvent;

std::int64_t ConvertPosition(LockToken& token, const Sequence& from, const Sequence& to, std::int64_t position,
                             std::int64_t reference, std::int64_t offset);
std::int64_t ConvertPositionStretched(LockToken& token, const Sequence& from, const Sequence& to,
                                      std::int64_t position, std::int64_t reference, std::int64_t offset,
                                      double stretch);
// The stretched form unless the factor is exactly 1.
std::int64_t ConvertPositionAuto(LockToken& token, const Sequence& from, const Sequence& to, std::int64_t position,
                                 std::int64_t reference, std::int64_t offset, double stretch);

// The position of the event's source that plays at an object position, and back.
std::int64_t SourcePositionOfEvent(LockToken& token, const Sequence& object, std::int64_t position,
                                   const SourceEvent& event);
std::int64_t OuterPositionOfSource(LockToken& token, const Sequence& object, std::int64_t sourcePosition,
                                   const SourceEvent& event);

// a / b rounded toward minus infinity (b > 0), held within the int64 range.
constexpr std::int64_t FloorDivide(__int128 a, std::int64_t b) noexcept {
  __int128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return SaturatingInt64(q);
}
