#pragma once
// Conversions between engine microseconds and sample frames. Both round to
// the nearest unit, so that a frame position that passes through engine
// time comes back as the same frame (truncating would lose one now and
// then: frame 12,345 at 44.1 kHz is 279,931.97 microseconds).

#include <cstdint>

namespace engine_time {

// Nearest of value × multiplier / divisor (divisor > 0), halves away from
// zero, without overflow in between.
inline std::int64_t ScaleRounded(std::int64_t value, std::int64_t multiplier, std::int64_t divisor) noexcept {
  const __int128 product = static_cast<__int128>(value) * multiplier;
  const __int128 half = divisor / 2;
  return static_cast<std::int64_t>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

// A rate of 0 or less converts nothing (0), never divides by it.
inline std::int64_t MicrosecondsToFrames(std::int64_t microseconds, std::int32_t rate) noexcept {
  return rate > 0 ? ScaleRounded(microseconds, rate, 1000000) : 0;
}
inline std::int64_t FramesToMicroseconds(std::int64_t frames, std::int32_t rate) noexcept {
  return rate > 0 ? ScaleRounded(frames, 1000000, rate) : 0;
}

}  // namespace engine_time
