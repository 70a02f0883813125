/*
 * Works in integers only: lightness and saturation give the largest and smallest channel, hue
 * gives one of six sectors and a place within it, and Pack joins the three channels with red in
 * the lowest byte.
 */
#include "core/colour/hsl_to_rgb.h"

namespace {

std::uint32_t Pack(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
         static_cast<std::uint32_t>(blue & 0xFF) << 16;
}

}  // namespace

std::uint32_t HslToRgb(int hue, int saturation, int lightness) {
  const int high = lightness < 128 ? ((saturation + 256) * lightness) >> 8
                                   : ((256 - lightness) * saturation + 256 * lightness) >> 8;
  if (high <= 0) return 0;
  const int low = 2 * lightness - high;
  // Hue 100 gives 600 >> 8 = sector 2, with 600 - 512 = 88 of 256 as the fraction.
  const int sector = (6 * hue) >> 8;
  const int fraction = 6 * hue - 256 * sector;
  const int delta = (fraction * (high - low)) >> 8;
  const int rising = low + delta;
  const int falling = high - delta;
  switch (sector) {
    case 0: return Pack(high, rising, low);
    case 1: return Pack(falling, high, low);
    case 2: return Pack(low, high, rising);
    case 3: return Pack(low, falling, high);
    case 4: return Pack(rising, low, high);
    default: return Pack(high, low, falling);
  }
}
