/*
 * Computes the picker's gradients and the mapping between pixels and colour values in both
 * directions. The bitmap makers and the point functions use the same integer formulas, so the
 * colour picked at a pixel is the one drawn there. Divisors are width - 1 and height - 1, which
 * lets the first and last pixels reach both ends of a range.
 */
#include "pages/inspector/color_field.h"

#include <algorithm>

#include "core/colour/hsl_to_rgb.h"
#include "gui/bitmap/bitmap.h"

namespace {

void StorePixel(std::uint8_t* pixel, std::uint32_t rgb) {
  pixel[0] = static_cast<std::uint8_t>(rgb >> 16);
  pixel[1] = static_cast<std::uint8_t>(rgb >> 8);
  pixel[2] = static_cast<std::uint8_t>(rgb);
}

bool MakeEmpty(Bitmap& bitmap, std::int32_t width, std::int32_t height) {
  // A height of 1 would make the field's height - 1 divisor zero. Callers stop on false and leave
  // the bitmap released.
  if (width < kMinimumPickerWidth || height <= 1) {
    bitmap.Release();
    return false;
  }
  bitmap.Create({width, height}, 24, false);
  return bitmap.GetRows() != nullptr;
}

}  // namespace

// The result is odd, so a middle row exists: size 20 gives 60 and so 61, 21 gives 63, 22 gives 66
// and so 67.
std::int32_t ColorFieldHeight(std::int32_t buttonSize) { return 3 * buttonSize < 62 ? 61 : (3 * buttonSize) | 1; }

std::int32_t LightnessStripHeight(std::int32_t buttonSize) { return buttonSize | 1; }

std::int32_t ColorPickerHeight(std::int32_t buttonSize) {
  return LightnessStripHeight(buttonSize) + kFieldStripGap + ColorFieldHeight(buttonSize);
}

void MakeColorField(Bitmap& bitmap, std::int32_t width, std::int32_t height) {
  if (!MakeEmpty(bitmap, width, height)) return;
  std::uint8_t* const* rows = bitmap.GetRows();
  for (std::int32_t y = 0; y < height; ++y) {
    const int saturation = 255 - 255 * y / (height - 1);
    std::uint8_t* pixel = rows[y];
    for (std::int32_t x = 0; x < width; ++x, pixel += 3) StorePixel(pixel, HslToRgb(254 * x / (width - 1), saturation, 127));
  }
}

void MakeLightnessStrip(Bitmap& bitmap, std::int32_t width, std::int32_t height, int hue, int saturation) {
  if (!MakeEmpty(bitmap, width, height)) return;
  std::uint8_t* const* rows = bitmap.GetRows();
  std::uint8_t* first = rows[0];
  for (std::int32_t x = 0; x < width; ++x) StorePixel(first + 3 * x, HslToRgb(hue, saturation, 255 * x / (width - 1)));
  // Lightness depends on x alone, so the first row is computed once and copied down.
  for (std::int32_t y = 1; y < height; ++y) std::copy(first, first + 3 * width, rows[y]);
}

void FieldColorAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t fieldHeight, HslColor& color) {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, fieldHeight - 1);
  color.hue = 254 * x / (width - 1);
  color.saturation = 255 - 255 * y / (fieldHeight - 1);
}

int StripLightnessAt(std::int32_t x, std::int32_t width) { return 255 * std::clamp(x, 0, width - 1) / (width - 1); }

Point FieldMarker(const HslColor& color, std::int32_t width, std::int32_t fieldHeight) {
  // Inverse of FieldColorAt, but both divisions truncate: at width 101, x 50 gives hue 127 and
  // comes back as 50, while x 1 gives hue 2 and comes back as 0.
  return {(width - 1) * color.hue / 254, (fieldHeight - 1) * (255 - color.saturation) / 255};
}

std::int32_t StripMarkerX(const HslColor& color, std::int32_t width) { return (width - 1) * color.lightness / 255; }
