#pragma once
// What the Tempo Event Properties fields mean: time-signature limits, the
// scale shown for a key mask, a custom scale carried to another root, the
// scale a set of keys matches, and tap tempo.

#include <cstdint>
#include <optional>

// Numerators and denominators run 1..64; a denominator is the largest
// power of two not above what was typed.
int SignatureNumerator(double typed) noexcept;
int SignatureDenominator(double typed) noexcept;
// A stored denominator exponent as shown: 0..6 (1..64); a larger stored
// exponent shows 64.
int ShownDenominator(std::uint8_t exponent) noexcept;
// Tempo in bpm typed, held to 10..500, as the event keeps it (bpm x 10000).
std::uint32_t StoredTempo(double bpm) noexcept;

// The scale list's row for an event's keys at its root: 0 without a scale
// (no keys, or the "no scale" mask), the first known scale that has those
// keys at that root, else 1 (custom).
int ScaleRowOf(std::uint16_t mask, int root) noexcept;

struct ScaleRowMatch {
  int row;
  int root;
};
// The first known scale (rows 2..21, roots 0..11 in that order) whose keys
// are exactly the mask; none for no keys or no match.
std::optional<ScaleRowMatch> MatchingScale(std::uint16_t mask) noexcept;

// The keys of a custom scale moved from one root to another: every key
// moves by the distance, and the new root is on.
std::uint16_t MovedCustomKeys(std::uint16_t mask, int fromRoot, int toRoot) noexcept;

// Tap tempo on a millisecond clock: taps closer than 2 s count on; from
// the third tap each gives taps-so-far x 60000 / time since the first,
// held to 10..500 bpm.
class TapTempo {
 public:
  static constexpr std::int64_t kGapMs = 2000;
  std::optional<double> Tap(std::int64_t ms) noexcept;

 private:
  int count_ = 0;
  std::int64_t first_ = 0;
  std::int64_t last_ = 0;
};
