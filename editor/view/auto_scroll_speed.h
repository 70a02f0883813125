#pragma once
// How far a timeline pane auto-scrolls while a drag rests beyond one of
// its edges: pixelsPerSecond at bandWidth pixels beyond the edge, falling
// with the square of the distance (distances below 2 count as 2, above the
// band width as the band width).

#include <cstdint>

double AutoScrollPixels(int distance, int bandWidth, int pixelsPerSecond, std::uint32_t elapsedMs);
