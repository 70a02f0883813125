#pragma once
// Affine resampling of one pixel buffer into another of a different size,
// with the bilinear filter table, a scale limit of 200 and a blur factor.
// Destination pixel centres map linearly onto the source (scale = source
// size / destination size per axis); source pixels beyond the edges repeat
// the edge pixel; every channel is a weighted average of its own values.

#include <cstdint>

struct PixelPlane {
  std::uint8_t* data = nullptr;  // first row in memory
  int width = 0;
  int height = 0;
  std::int64_t stride = 0;  // bytes from one memory row to the next
};

enum class ResampleChannels {
  kBgra,       // 4 bytes per pixel, all four written
  kBgr,        // 3 bytes per pixel, all three written
  kAlphaOnly,  // 4 bytes per pixel, only the alpha byte written
};

// Fills all of destination from source; both buffers in the same row order
// and layout. Blur above 1 widens the filter on reduction; the reduction
// factor times blur never goes below 1.
void ResampleImage(const PixelPlane& source, const PixelPlane& destination, ResampleChannels channels,
                   double blur);
