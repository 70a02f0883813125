#pragma once
// Pixel steps shared by the generated face, frame and scroll-bar images:
// rounded-corner masks, shapes placed on transparent canvases and the soft
// black shadows made from them by resampling. Every bitmap here is 32-bit
// with straight alpha.

#include <cstdint>

#include "gui/bitmap/bitmap.h"

// The corners a mask rounds, as bits.
enum CornerBits : unsigned {
  kCornerTopLeft = 1,
  kCornerTopRight = 2,
  kCornerBottomLeft = 4,
  kCornerBottomRight = 8,
  kCornersLeft = kCornerTopLeft | kCornerBottomLeft,
  kCornersRight = kCornerTopRight | kCornerBottomRight,
  kCornersTop = kCornerTopLeft | kCornerTopRight,
  kCornersBottom = kCornerBottomLeft | kCornerBottomRight,
  kCornersAll = 15,
};

// The corner box and radius of a face of the size for a roundness in
// percent: the radius is roundness / 200 of the smaller side less one.
int CornerMaskBox(PixelSize size, int roundness);
double CornerMaskRadius(PixelSize size, int roundness);

// The alpha of pixel (i, j) of a corner box, counted from the corner
// inwards: 255 within the radius, fading to 0 one pixel beyond it.
std::uint8_t CornerMaskAlpha(int i, int j, double radius);

// Writes the mask's alphas into the box pixels of the chosen corners
// (mirrored into place); colours stay. The box is held inside the bitmap.
void ApplyCornerMask(Bitmap& bitmap, int box, double radius, unsigned corners);

// Sets the alpha of every pixel of the corners chosen.
void SetCornerPixelsAlpha(Bitmap& bitmap, unsigned corners, std::uint8_t alpha);

// A transparent canvas of the size with shape composited at the point.
Bitmap PlacedOnCanvas(Bitmap& shape, Point at, PixelSize canvas);

// The shape at the point of a transparent canvas, resampled to the size with
// the blur and made black, its alpha kept.
Bitmap BlackShadowOf(Bitmap& shape, Point at, PixelSize canvas, PixelSize resampled, double blur);

// Every pixel of a 32-bit bitmap: f(x, y, pixel bytes B, G, R, A), top row
// first.
template <class Function>
void ForEachPixel(Bitmap& bitmap, Function f) {
  if (bitmap.pixels == nullptr || bitmap.bitsPerPixel != 32) return;
  std::uint8_t* const* rows = bitmap.GetRows();
  for (int y = 0; y < bitmap.height; ++y) {
    std::uint8_t* p = rows[y];
    for (int x = 0; x < bitmap.width; ++x, p += 4) f(x, y, p);
  }
}

// The pixel bytes at (x, y), top row first; the bitmap must hold the point.
inline std::uint8_t* PixelBytesAt(Bitmap& bitmap, int x, int y) { return bitmap.GetRows()[y] + x * 4; }

// Colour channels of a pixel from a colour value, its alpha left alone.
void SetPixelColor(std::uint8_t* pixel, ColorValue color);
ColorValue PixelColor(const std::uint8_t* pixel);

// The bitmap with rows and columns exchanged.
Bitmap Transposed(Bitmap& bitmap);
