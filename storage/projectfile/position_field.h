#pragma once
// Reading a stored 64-bit position, length or offset: a larger value is held
// at the model's limit.

#include <algorithm>
#include <cstdint>

#include "model/sequences/position_limit.h"
#include "storage/projectfile/chunk_reader.h"

inline std::int64_t ReadPosition(ChunkReader& in) {
  return static_cast<std::int64_t>(std::min(in.Varint64(), static_cast<std::uint64_t>(kMaxPosition)));
}

// A signed adjustment of a position or length, within the same limit.
inline std::int64_t ReadSignedPosition(ChunkReader& in) {
  return std::clamp(in.SignedVarint64(), -kMaxPosition, kMaxPosition);
}
