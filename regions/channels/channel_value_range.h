#pragma once
// The range of sample values a Channels pane shows, top to bottom, in
// 32-bit signed full scale: how it zooms in and out, follows the zoom
// slider and the value scroll bar, and zooms around the pointer on the
// wheel. A range always lies inside the 32-bit values and is never smaller
// than the sound's minimum range (64 quantisation steps).

#include <cstdint>

struct ChannelValueRange {
  static constexpr std::int64_t kTop = 0x7FFFFFFF;
  static constexpr std::int64_t kBottom = -0x80000000LL;
  static constexpr std::int64_t kFullSize = std::int64_t(1) << 32;

  std::int64_t top = kTop;
  std::int64_t bottom = kBottom;

  std::int64_t Size() const noexcept { return top - bottom + 1; }
  friend bool operator==(const ChannelValueRange&, const ChannelValueRange&) = default;
};

// 2^32 >> (bits - 6) for 6 bits or more, the full 2^32 below, and 2^32 >> 26
// for the floating-point formats (negative bits).
std::int64_t MinimumValueRange(std::int32_t bits) noexcept;

// Halves the range around its centre, down to the minimum.
ChannelValueRange ZoomValuesIn(const ChannelValueRange& range, std::int64_t minimum) noexcept;
// Doubles the range: a range at the top or the bottom grows away from it,
// any other around its centre as far as there is room.
ChannelValueRange ZoomValuesOut(const ChannelValueRange& range) noexcept;

// The slider position p of 0..maximum gives the size minimum + (2^32 -
// minimum) p^2 / maximum^2 (even), around the range's centre.
ChannelValueRange ZoomSliderRange(const ChannelValueRange& range, int position, int maximum,
                                  std::int64_t minimum) noexcept;
// The slider position that shows a size (the inverse of the above).
int ZoomSliderPosition(std::int64_t size, int maximum, std::int64_t minimum) noexcept;

// The scroll bar's position for a range (0 at the top value), and the range
// of the same size at a position.
std::int64_t ValueScrollPosition(const ChannelValueRange& range) noexcept;
ChannelValueRange ScrolledValueRange(const ChannelValueRange& range, std::int64_t position) noexcept;

// n wheel notches over row r of a lane d rows high: the size times
// 2^(-n/4) (even, at least the minimum), the value under the row kept.
ChannelValueRange WheelZoomedRange(const ChannelValueRange& range, double notches, int row, int laneHeight,
                                   std::int64_t minimum) noexcept;
