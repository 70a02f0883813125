#pragma once
// Times of a Standard MIDI File and positions of the model, converted both
// ways with rounding to the nearest unit, so that a file written at 384
// ticks per quarter note reads back to the same ticks. The products are
// formed in 128 bits and the results held inside 64 bits.

#include <cstdint>
#include <limits>

// value × multiplier / divisor, rounded half away from zero (divisor > 0,
// multiplier ≥ 0).
constexpr std::int64_t ScaleRounded(std::int64_t value, std::int64_t multiplier, std::int64_t divisor) noexcept {
  const __int128 product = static_cast<__int128>(value) * multiplier;
  const __int128 half = divisor / 2;
  const __int128 q = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
  constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();
  constexpr __int128 kMin = std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(q > kMax ? kMax : q < kMin ? kMin : q);
}

// The smallest value whose ScaleRounded (multiplier, divisor) is at least
// target (multiplier > 0, divisor > 0, target ≥ 0).
constexpr std::int64_t FirstValueScalingTo(std::int64_t target, std::int64_t multiplier, std::int64_t divisor) noexcept {
  // value × m + ⌊d / 2⌋ ≥ target × d
  const __int128 need = static_cast<__int128>(target) * divisor - divisor / 2;
  if (need <= 0) return 0;
  const __int128 value = (need + multiplier - 1) / multiplier;
  constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(value > kMax ? kMax : value);
}

inline constexpr std::int64_t kTicksPerQuarterNote = 16384;  // the model's musical time
inline constexpr std::int64_t kExportTicksPerQuarter = 384;
inline constexpr std::int64_t kExportTicksPerSecond = 1000;  // sample-based sequences

// Imported positions stay below this (2^48 ticks, some thousand years at
// any tempo), so that the model's conversions of them cannot overflow.
inline constexpr std::int64_t kMaxImportedPosition = std::int64_t{1} << 48;

// The model position of an absolute MIDI tick count at a division (ticks
// per quarter note, > 0).
constexpr std::int64_t MidiTicksToPosition(std::uint64_t ticks, std::uint16_t division) noexcept {
  const std::uint64_t bounded = ticks < static_cast<std::uint64_t>(kMaxImportedPosition)
                                    ? ticks
                                    : static_cast<std::uint64_t>(kMaxImportedPosition);
  const std::int64_t position = ScaleRounded(static_cast<std::int64_t>(bounded), kTicksPerQuarterNote, division);
  return position < kMaxImportedPosition ? position : kMaxImportedPosition;
}
