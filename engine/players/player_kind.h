#pragma once
// The kind of player that plays an object: its sequence kind (arrangement
// 0, sequence 1, curve 2, sound 3), or -1 for an object no player plays.

#include <cstdint>

#include "model/sequences/sequence.h"

inline std::int32_t PlayerKindOf(const DatabaseObject* object) noexcept {
  const auto* sequence = dynamic_cast<const Sequence*>(object);
  return sequence != nullptr ? static_cast<std::int32_t>(sequence->GetKind()) : -1;
}
