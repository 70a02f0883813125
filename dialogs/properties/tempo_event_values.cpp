/*
 * Turns typed tempo-event fields into bounded stored values, matches 12-bit key masks against the
 * scale table and derives a tempo from taps. Apart from the tap counter, the functions keep no
 * state. The two scale searches start at row 2 and differ in that one is given the root and the
 * other looks for it.
 */
#include "dialogs/properties/tempo_event_values.h"

#include <algorithm>
#include <cmath>

#include "model/events/scale_table.h"

namespace {

constexpr std::uint16_t kKeys = 0xFFF;

double Finite(double value, double otherwise) noexcept { return std::isfinite(value) ? value : otherwise; }

// The double modulo makes a negative shift usable: -3 becomes 9.
std::uint16_t RotateLeft(std::uint16_t mask, int shift) noexcept {
  shift = ((shift % 12) + 12) % 12;
  const unsigned m = mask & kKeys;
  return static_cast<std::uint16_t>(((m << shift) | (m >> (12 - shift))) & kKeys);
}

}  // namespace

int SignatureNumerator(double typed) noexcept {
  // Clamping before the cast keeps it in int range; the cast drops fractions, so 7.9 gives 7.
  return std::clamp(static_cast<int>(std::clamp(Finite(typed, 1.0), 1.0, 64.0)), 1, 64);
}

int SignatureDenominator(double typed) noexcept {
  const int value = SignatureNumerator(typed);
  int power = 1;
  while (power * 2 <= value) power *= 2;
  return power;
}

int ShownDenominator(std::uint8_t exponent) noexcept { return 1 << std::min<int>(exponent, 6); }

std::uint32_t StoredTempo(double bpm) noexcept {
  const double held = std::clamp(Finite(bpm, 10.0), 10.0, 500.0);
  return static_cast<std::uint32_t>(std::lround(held * 10000.0));
}

int ScaleRowOf(std::uint16_t mask, int root) noexcept {
  if (mask == 0xFFFF || mask == 0) return scale_table::kNoScale;
  for (int row = 2; row < scale_table::kScales; ++row)
    if (scale_table::KeyMask(row, root) == mask) return row;
  return scale_table::kCustomScale;
}

std::optional<ScaleRowMatch> MatchingScale(std::uint16_t mask) noexcept {
  if ((mask & kKeys) == 0) return std::nullopt;
  for (int row = 2; row < scale_table::kScales; ++row)
    for (int root = 0; root < scale_table::kRoots; ++root)
      if (scale_table::KeyMask(row, root) == mask) return ScaleRowMatch{row, root};
  return std::nullopt;
}

std::uint16_t MovedCustomKeys(std::uint16_t mask, int fromRoot, int toRoot) noexcept {
  // Keys 0, 4, 7 moved from root 0 to 2 become 2, 6, 9. toRoot must be 0..11, as its own shift
  // does not wrap.
  return static_cast<std::uint16_t>((1u << toRoot) | RotateLeft(mask, toRoot - fromRoot));
}

std::optional<double> TapTempo::Tap(std::int64_t ms) noexcept {
  if (count_ >= 1 && ms - last_ <= kGapMs) {
    last_ = ms;
    // The earlier taps equal the intervals so far: taps at 0, 500 and 1000 ms give 2 x 60000 /
    // 1000 = 120 bpm.
    const int before = count_++;
    if (before < 2 || ms == first_) return std::nullopt;
    return std::clamp(before * 60000.0 / static_cast<double>(ms - first_), 10.0, 500.0);
  }
  first_ = last_ = ms;
  count_ = 1;
  return std::nullopt;
}
