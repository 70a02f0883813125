/*
 * Recolours a picture by giving every pixel the hue and saturation of the dye, while the picture's
 * light and dark pattern survives as offsets from its mean lightness. The mean is passed in, so a
 * caller can measure a source once and dye many copies.
 */
#include "app/appearance/texture_dye.h"

#include <algorithm>

#include "gui/controls/color_arithmetic.h"

namespace {

// Halfway between the strongest and weakest channel: 200, 100 and 50 give 125.
int PixelLightness(const std::uint8_t* p) {
  const int mx = std::max({p[0], p[1], p[2]});
  const int mn = std::min({p[0], p[1], p[2]});
  return (mx + mn) / 2;
}

}  // namespace

int MeanLightness(Bitmap& bitmap) {
  bitmap.EnsureRealized();
  if (bitmap.pixels == nullptr || bitmap.IsEmpty()) return 0;
  const int bytes = bitmap.bitsPerPixel / 8;
  std::uint8_t* const* rows = bitmap.GetRows();
  // 64 bits, because at up to 255 per pixel a 32-bit sum could overflow beyond about 8.4 million
  // pixels.
  std::int64_t sum = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* p = rows[y];
    for (int x = 0; x < bitmap.width; ++x, p += bytes) sum += PixelLightness(p);
  }
  return static_cast<int>(sum / (static_cast<std::int64_t>(bitmap.width) * bitmap.height));
}

void DyeWithColor(Bitmap& bitmap, ColorValue color, int meanLightness) {
  bitmap.EnsureRealized();
  if (bitmap.pixels == nullptr) return;
  const HslColor dye = RgbToHsl(ResolveThemeColor(color));
  const int bytes = bitmap.bitsPerPixel / 8;
  std::uint8_t* const* rows = bitmap.GetRows();
  for (int y = 0; y < bitmap.height; ++y) {
    std::uint8_t* p = rows[y];
    for (int x = 0; x < bitmap.width; ++x, p += bytes) {
      // With dye lightness 100 and mean 120, a pixel of 140 becomes 120. Results outside the range
      // end as pure white or black.
      const int m = dye.lightness + PixelLightness(p) - meanLightness;
      ColorValue result = 0x000000;
      if (m >= 255)
        result = 0xFFFFFF;
      else if (m > 0)
        result = HslToRgb(dye.hue, dye.saturation, m);
      // Only the three colour bytes are written; a fourth byte keeps its value.
      p[0] = static_cast<std::uint8_t>(BlueOf(result));
      p[1] = static_cast<std::uint8_t>(GreenOf(result));
      p[2] = static_cast<std::uint8_t>(RedOf(result));
    }
  }
}
