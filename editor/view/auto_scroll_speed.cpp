/*
 * Computes the pixels to scroll for one time step: 10 pixels out with a band of 20, 1000 pixels
 * per second and 50 ms give 12.5.
 */
#include "editor/view/auto_scroll_speed.h"

#include <algorithm>

double AutoScrollPixels(int distance, int bandWidth, int pixelsPerSecond, std::uint32_t elapsedMs) {
  // The minimum of 2 keeps the clamp bounds in order and the divisor above zero.
  const double band = std::max(2, bandWidth);
  const double d = std::clamp(static_cast<double>(distance), 2.0, band);
  return d * d * pixelsPerSecond * static_cast<double>(elapsedMs) / (band * band * 1000.0);
}
