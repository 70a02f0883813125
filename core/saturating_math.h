#pragma once
// 64-bit arithmetic that holds its result at the ends of the range instead
// of overflowing: conversions of positions and times whose inputs may come
// from a file (extreme positions, sample rates or tempos).

#include <cstdint>
#include <limits>

// A double as int64: NaN is 0, values beyond the range are held just
// inside it (the nearest doubles to the int64 limits lie outside).
constexpr std::int64_t SaturatingInt64(double value) noexcept {
  constexpr double kLimit = 9.2e18;
  if (value != value) return 0;
  if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
  if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(value);
}

constexpr std::int64_t SaturatingInt64(__int128 value) noexcept {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (value > kMax) return kMax;
  if (value < kMin) return kMin;
  return static_cast<std::int64_t>(value);
}

constexpr std::int64_t AddSaturated(std::int64_t a, std::int64_t b) noexcept {
  return SaturatingInt64(static_cast<__int128>(a) + b);
}

constexpr std::int64_t SubtractSaturated(std::int64_t a, std::int64_t b) noexcept {
  return SaturatingInt64(static_cast<__int128>(a) - b);
}

// value × multiplier / divisor (divisor > 0), rounded toward zero; the
// product is exact.
constexpr std::int64_t ScaleSaturated(std::int64_t value, std::int64_t multiplier, std::int64_t divisor) noexcept {
  return SaturatingInt64(static_cast<__int128>(value) * multiplier / divisor);
}
