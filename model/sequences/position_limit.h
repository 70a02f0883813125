#pragma once
// The range of positions the model holds: events, lengths, source offsets,
// loop and punch ranges lie within ±kMaxPosition ticks or samples, far
// beyond any real project and with room for the conversions between
// ticks, samples and microseconds. Readers of stored positions hold them
// within it.

#include <cstdint>

inline constexpr std::int64_t kMaxPosition = (std::int64_t{1} << 56) - 1;
