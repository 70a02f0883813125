// The host tree has no screen: a flattened bitmap is an opaque 24-bit DIB.
#include <utility>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"

// Expects colours already multiplied by alpha, as Realize leaves them. If the flat copy cannot be
// made, the bitmap ends up empty.
void Bitmap::Flatten(ColorValue background) {
  EnsureRealized();
  if (pixels == nullptr) return;
  const ColorValue under = background != kNoBackground ? ResolveThemeColor(background) : 0;
  const int backdrop[3] = {BlueOf(under), GreenOf(under), RedOf(under)};
  Bitmap flat;
  flat.Create(Size(), 24, false);
  if (flat.pixels == nullptr) {
    DeleteHandle();
    return;
  }
  const int bytes = bitsPerPixel / 8;
  std::uint8_t* const* from = GetRows();
  std::uint8_t* const* to = flat.GetRows();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* s = from[y] + x * bytes;
      std::uint8_t* d = to[y] + x * 3;
      // Pixels without a meaningful alpha count as fully covering. With cover 128, colour 100 over
      // backdrop 200 gives 100 + 200 * 127 / 255 = 199.
      const int cover = bytes == 4 && hasAlpha ? s[3] : 255;
      // Premultiplied colour over the backdrop.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(s[c] + backdrop[c] * (255 - cover) / 255);
    }
  }
  // The fields are taken over one by one because a move assignment would also replace the deferred
  // source settings with those of flat. The old pixels are freed on return.
  Bitmap old = DetachPixels();
  handle = std::exchange(flat.handle, nullptr);
  pixels = std::exchange(flat.pixels, nullptr);
  width = std::exchange(flat.width, 0);
  height = std::exchange(flat.height, 0);
  bitsPerPixel = std::exchange(flat.bitsPerPixel, 0);
  hasAlpha = false;
}

bool Bitmap::CaptureScreen() { return false; }
