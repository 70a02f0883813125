// Stored pixel rows as a cache database hands them back: the width, height
// and depth of the row (two, two and one bytes of the input) and the
// compressed data (the rest). Whatever the figures, the reader makes a
// bitmap of exactly the rows or nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "storage/imagecache/stored_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::int64_t width = std::int16_t(data[0] | data[1] << 8);
  const std::int64_t height = std::int16_t(data[2] | data[3] << 8);
  const std::int64_t bits = data[4];
  Bitmap bitmap = UnpackPixelRows(width, height, bits, std::span(data + 5, size - 5));
  if (!bitmap.IsEmpty() && (bitmap.width != width || bitmap.height != height || bitmap.bitsPerPixel != bits))
    std::abort();
  return 0;
}
