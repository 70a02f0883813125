/*
 * Stateless arithmetic that turns a slider value or a scroll step into a new visible range.
 * Zooming starts from a captured range and anchor offset, scales the length, then shifts the start
 * so that the anchor keeps its share of the width.
 */
#include "regions/basic/scrollbar_zoom.h"

#include <algorithm>

std::int64_t ZoomSliderLength(std::int64_t length, int value) {
  value = std::clamp(value, -kZoomSliderLimit, kZoomSliderLimit);
  if (value > 0) {
    // Length 1000 at value 6 doubles once to 2000, then gains 2 quarters of that: 3000.
    const std::int64_t doubled = length << (value / 4);
    return doubled + doubled * (value % 4) / 4;
  }
  if (value < 0) {
    const int u = -value;
    const std::int64_t halved = length >> (u / 4);
    // Length 1000 at value -6 halves to 500, then loses 2 eighths: 375, midway between 500 at -4
    // and 250 at -8.
    return halved - halved * (u % 4) / 8;
  }
  return length;
}

std::int64_t ZoomSliderAnchor(std::int64_t anchorTime, std::int64_t start, std::int64_t length) {
  return std::clamp<std::int64_t>(anchorTime - start, 0, std::max<std::int64_t>(0, length));
}

TimeSpan ZoomSliderRange(std::int64_t start, std::int64_t length, std::int64_t anchorOffset, int value,
                         std::int64_t endLimit) {
  if (length <= 0) return {start, start + length};
  const std::int64_t zoomed = std::clamp<std::int64_t>(ZoomSliderLength(length, value), 1, endLimit);
  // (length - zoomed) x anchor needs more than 64 bits when a long range
  // zooms far out.
  const __int128 shift = static_cast<__int128>(length - zoomed) * anchorOffset / length;
  const __int128 wide = static_cast<__int128>(start) + shift;
  const std::int64_t newStart = static_cast<std::int64_t>(std::min<__int128>(wide, endLimit - zoomed));
  return {newStart, newStart + zoomed};
}

TimeSpan ScrolledRange(std::int64_t start, std::int64_t length, std::int64_t delta, std::int64_t endLimit) {
  const std::int64_t moved = start + delta;
  if (moved < 0) return {0, length};
  const std::int64_t limited = std::min(moved, endLimit - length);
  return {limited, limited + length};
}

std::int64_t TimeWheelMove(std::int64_t length, float notches) {
  // Lengths below 16 count as 16, so a whole notch moves by at least 1; length 1600 with 2 notches
  // gives -200.
  return -static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(16, length) / 16) * static_cast<double>(notches));
}
