/*
 * Works out how far a frame image reaches past its face and computes the shadow's alphas by
 * formula. MarginsOf turns the four margins of SideMargins into an offset and a total growth.
 * PaintShadow clears the bitmap, then fills regions that meet without gaps: beside the face,
 * around its top ends and above it.
 */
#include "gui/images/frame_image.h"

#include <cmath>

#include "gui/images/generated_pixels.h"

namespace {

constexpr int kFaceLeft = 4;
constexpr int kFaceTop = 3;
constexpr int kSideColumns = 4;

void WriteAlpha(Bitmap& bitmap, int x, int y, double value) {
  const int alpha = static_cast<int>(std::floor(value));
  // An alpha of 0 or less is not written, so the pixel stays as Clear left it.
  if (alpha <= 0 || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
  PixelBytesAt(bitmap, x, y)[3] = static_cast<std::uint8_t>(alpha > 255 ? 255 : alpha);
}

}  // namespace

std::array<std::int32_t, 4> FrameImage::SideMargins(std::int32_t side) {
  switch (side) {
    case 1:
      return {0, 4, 3, 4};
    case 2:
      return {4, 0, 4, 3};
    case 4:
      return {3, 4, 0, 4};
    case 8:
      return {4, 3, 4, 0};
    default:
      return {0, 0, 0, 0};
  }
}

bool FrameImage::MarginsOf(std::int32_t side, Margins& margins) {
  if (side != 1 && side != 2 && side != 4 && side != 8) return false;
  const std::array<std::int32_t, 4> m = SideMargins(side);
  // Side 8 has {4, 3, 4, 0} and is kept as {4, 3, 8, 3}: the bitmap is 8 wider and 3 higher than
  // the face.
  margins = {m[0], m[1], m[0] + m[2], m[1] + m[3]};
  return true;
}

void FrameImage::PaintShadow(Bitmap& bitmap, bool normalState) {
  if (bitmap.pixels == nullptr || bitmap.bitsPerPixel != 32) return;
  bitmap.Clear();
  const int w = bitmap.width - 2 * kFaceLeft;
  const int h = bitmap.height - kFaceTop;
  if (w <= 0 || h <= 0) return;
  const int s = normalState ? 1 : 0;
  const double a = normalState ? 26.0 : 64.0;
  const auto besideColumns = [&](int y, auto valueOf) {
    for (int k = 0; k < kSideColumns; ++k) {
      const double value = valueOf(k);
      WriteAlpha(bitmap, kFaceLeft - 1 - k, y, value);
      WriteAlpha(bitmap, kFaceLeft + w + k, y, value);
    }
  };
  // Beside the face, fading toward its open bottom.
  for (int r = s; r < h; ++r) {
    // r is below h, so the divisor is at least 1. The first normal row gets 112, 86, 60 and 34
    // going outwards.
    const double t = static_cast<double>(r - s) / (h - s);
    const double v = std::floor(112.0 - 50.0 * t);
    besideColumns(kFaceTop + r, [&](int k) { return v - (t + 1.0) * k * a; });
  }
  // Round at the top ends.
  for (int y = 0; y <= 2 + s; ++y) {
    // c counts the rows down to kFaceTop + s, where the side columns begin.
    const int c = 3 + s - y;
    besideColumns(y, [&](int k) { return 112.0 - a * std::sqrt(static_cast<double>(c * c + k * k)); });
  }
  // Above the face.
  for (int y = 0; y < kFaceTop; ++y)
    for (int x = kFaceLeft; x < kFaceLeft + w; ++x) WriteAlpha(bitmap, x, y, 112.0 - a * (3 + s - y));
}
