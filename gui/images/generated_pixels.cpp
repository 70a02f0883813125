/*
 * Holds the pixel arithmetic under the generated images. Corner masks start from a box and a
 * radius, get an alpha for each box pixel and mirror it into the chosen corners. Shadows start as
 * a shape on a larger transparent canvas, which is then resampled and blackened. The mask and
 * transpose functions do nothing to bitmaps that have no pixels or are not 32-bit.
 */
#include "gui/images/generated_pixels.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/color_arithmetic.h"

int CornerMaskBox(PixelSize size, int roundness) {
  const int side = size.width - 1 < size.height - 1 ? size.width : size.height;
  // A 20 x 30 face with roundness 50 gets a box of 5 and a radius of 4.75. Up to roundness 100 the
  // box is at most half the smaller side, so the corners do not overlap.
  return side * roundness / 200;
}

double CornerMaskRadius(PixelSize size, int roundness) {
  return roundness * std::min(size.width - 1, size.height - 1) / 200.0;
}

std::uint8_t CornerMaskAlpha(int i, int j, double radius) {
  const double distance = std::hypot(radius - i, radius - j);
  if (distance <= radius) return 255;
  const double beyond = distance - radius;
  if (beyond >= 1.0) return 0;
  // The logarithm runs from 255 at the radius to 0 one pixel out but stays high in between: half a
  // pixel out gives 188. With radius 4.75, pixel (1, 1) lies 0.55 beyond and gets 178.
  const double alpha = std::floor(255.0 * std::log10(9.0 * (1.0 - beyond) + 1.0));
  return static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 255.0));
}

void ApplyCornerMask(Bitmap& bitmap, int box, double radius, unsigned corners) {
  if (bitmap.pixels == nullptr || bitmap.bitsPerPixel != 32) return;
  box = std::min({box, bitmap.width, bitmap.height});
  const int w = bitmap.width, h = bitmap.height;
  for (int j = 0; j < box; ++j) {
    for (int i = 0; i < box; ++i) {
      const std::uint8_t alpha = CornerMaskAlpha(i, j, radius);
      // The mask replaces the old alpha and does not multiply it, so applying it twice gives the
      // same result as once.
      if ((corners & kCornerTopLeft) != 0) PixelBytesAt(bitmap, i, j)[3] = alpha;
      if ((corners & kCornerTopRight) != 0) PixelBytesAt(bitmap, w - 1 - i, j)[3] = alpha;
      if ((corners & kCornerBottomLeft) != 0) PixelBytesAt(bitmap, i, h - 1 - j)[3] = alpha;
      if ((corners & kCornerBottomRight) != 0) PixelBytesAt(bitmap, w - 1 - i, h - 1 - j)[3] = alpha;
    }
  }
}

void SetCornerPixelsAlpha(Bitmap& bitmap, unsigned corners, std::uint8_t alpha) {
  if (bitmap.pixels == nullptr || bitmap.bitsPerPixel != 32) return;
  const int right = bitmap.width - 1, bottom = bitmap.height - 1;
  if ((corners & kCornerTopLeft) != 0) PixelBytesAt(bitmap, 0, 0)[3] = alpha;
  if ((corners & kCornerTopRight) != 0) PixelBytesAt(bitmap, right, 0)[3] = alpha;
  if ((corners & kCornerBottomLeft) != 0) PixelBytesAt(bitmap, 0, bottom)[3] = alpha;
  if ((corners & kCornerBottomRight) != 0) PixelBytesAt(bitmap, right, bottom)[3] = alpha;
}

Bitmap PlacedOnCanvas(Bitmap& shape, Point at, PixelSize canvas) {
  Bitmap result;
  result.Create(canvas, 32, true);
  // Compose blends with what is already there, so the canvas has to be cleared first.
  result.Clear();
  result.Compose(at, shape);
  return result;
}

Bitmap BlackShadowOf(Bitmap& shape, Point at, PixelSize canvas, PixelSize resampled, double blur) {
  // The canvas is made before resampling so that the blur can spread past the shape's own edges.
  Bitmap shadow = PlacedOnCanvas(shape, at, canvas);
  shadow.ScaleTo(resampled, blur);
  shadow.FillColor(0);
  return shadow;
}

void SetPixelColor(std::uint8_t* pixel, ColorValue color) {
  pixel[0] = static_cast<std::uint8_t>(BlueOf(color));
  pixel[1] = static_cast<std::uint8_t>(GreenOf(color));
  pixel[2] = static_cast<std::uint8_t>(RedOf(color));
}

ColorValue PixelColor(const std::uint8_t* pixel) { return MakeColor(pixel[2], pixel[1], pixel[0]); }

Bitmap Transposed(Bitmap& bitmap) {
  Bitmap result;
  if (bitmap.pixels == nullptr || bitmap.bitsPerPixel != 32) return result;
  result.Create({bitmap.height, bitmap.width}, 32, bitmap.hasAlpha);
  if (result.IsEmpty()) return result;
  ForEachPixel(result, [&](int x, int y, std::uint8_t* p) {
    // Pixel (4, 1) of a 5 x 3 bitmap ends up at (1, 4) of the 3 x 5 result.
    const std::uint8_t* source = PixelBytesAt(bitmap, y, x);
    for (int c = 0; c < 4; ++c) p[c] = source[c];
  });
  return result;
}
