/*
 * Computes which span of sample values a pane shows after a zoom step, a slider or scroll bar move
 * or a wheel turn. The functions keep no state: the caller passes its current range, where needed
 * with the sound's minimum size, and gets a new range back. Sizes count both ends and use 64 bits,
 * because the full span of 2^32 values does not fit in 32.
 */
#include "regions/channels/channel_value_range.h"

#include <algorithm>
#include <cmath>

namespace {

using Range = ChannelValueRange;

// A range of size s whose top is clamped so that it stays inside.
Range Placed(std::int64_t top, std::int64_t size) noexcept {
  // The lowest allowed top is size - 2^31 - 1, which puts the bottom exactly on kBottom. The size
  // must not exceed kFullSize, or the limits of the clamp would cross.
  top = std::clamp<std::int64_t>(top, size - 0x80000001LL, Range::kTop);
  return {top, top - size + 1};
}

std::int64_t Even(std::int64_t size) noexcept { return size & ~std::int64_t(1); }

}  // namespace

std::int64_t MinimumValueRange(std::int32_t bits) noexcept {
  if (bits < 0) return Range::kFullSize >> 26;
  if (bits < 6) return Range::kFullSize;
  // 16 bits give 2^32 >> 10 = 4194304, which is 64 steps of 65536. The cap at 32 keeps the result
  // at 1 or more.
  return Range::kFullSize >> std::min(bits - 6, 32);
}

Range ZoomValuesIn(const Range& range, std::int64_t minimum) noexcept {
  const std::int64_t size = range.Size();
  if (size == minimum) return range;
  const std::int64_t centre = range.bottom + size / 2;
  const std::int64_t half = std::max(size / 4, minimum / 2);
  return {std::max(centre + half - 1, centre - half), std::min(centre + half - 1, centre - half)};
}

Range ZoomValuesOut(const Range& range) noexcept {
  const std::int64_t size = range.Size();
  if (size >= Range::kFullSize) return range;
  if (range.top == Range::kTop) return {range.top, std::max(range.bottom - size, Range::kBottom)};
  if (range.bottom == Range::kBottom) return {std::min(range.top + size, Range::kTop), range.bottom};
  const std::int64_t grow = (size + 1) / 2;
  return {range.top + std::min(grow, Range::kTop - range.top), range.bottom - std::min(grow, range.bottom - Range::kBottom)};
}

Range ZoomSliderRange(const Range& range, int position, int maximum, std::int64_t minimum) noexcept {
  if (maximum <= 0) return range;
  const double share = double(position) * double(position) / (double(maximum) * double(maximum));
  const auto spare = static_cast<std::int64_t>(double(Range::kFullSize - minimum) * share);
  // Position 50 of 100 gives a share of 0.25, so a minimum of 64 yields a size of 1073741872.
  const std::int64_t size = std::clamp(Even(minimum + spare), std::int64_t(2), Range::kFullSize);
  return Placed(range.bottom + range.Size() / 2 + size / 2 - 1, size);
}

int ZoomSliderPosition(std::int64_t size, int maximum, std::int64_t minimum) noexcept {
  const double spare = double(Range::kFullSize - minimum);
  if (spare <= 0 || maximum <= 0) return 0;
  const double m2 = double(maximum) * double(maximum);
  int h = static_cast<int>(std::sqrt(m2 * double(std::max<std::int64_t>(size - minimum, 0)) / spare));
  // The cast rounded down; this moves on to the first step whose size covers the given one. Half
  // the full span comes to 70.7 and so shows as 71.
  if (double(minimum) + double(h) * double(h) * spare / m2 < double(size)) ++h;
  return std::clamp(h, 0, maximum);
}

std::int64_t ValueScrollPosition(const Range& range) noexcept {
  const std::int64_t page = std::min(range.Size(), Range::kFullSize);
  return std::clamp(Range::kTop - range.top, std::int64_t(0), Range::kFullSize - page);
}

Range ScrolledValueRange(const Range& range, std::int64_t position) noexcept {
  return Placed(Range::kTop - position, range.Size());
}

Range WheelZoomedRange(const Range& range, double notches, int row, int laneHeight, std::int64_t minimum) noexcept {
  if (laneHeight <= 0) return range;
  const std::int64_t size = range.Size();
  auto scaled = static_cast<std::int64_t>(double(size) * std::exp2(-notches / 4));
  scaled = std::min(std::max(Even(scaled), minimum), Range::kFullSize);
  // Multiplies before dividing, since row / laneHeight alone would be 0 for a row inside the lane.
  const std::int64_t top = range.top + scaled * row / laneHeight - size * row / laneHeight - 1;
  return Placed(top, scaled);
}
