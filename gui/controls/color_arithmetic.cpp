/*
 * Does colour arithmetic in integers, either channel by channel or by way of hue, saturation and
 * lightness. The lightness functions convert with RgbToHsl, move only the lightness and convert
 * back, so hue and saturation carry over.
 */
#include "gui/controls/color_arithmetic.h"

#include <algorithm>

HslColor RgbToHsl(ColorValue color) {
  const int r = RedOf(color);
  const int g = GreenOf(color);
  const int b = BlueOf(color);
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  const int sum = mx + mn;
  HslColor hsl;
  hsl.lightness = sum / 2;
  // Greys leave with hue and saturation 0. Past this point d, sum and 510 - sum are all above
  // zero, which the divisions below need.
  if (mx == mn) return hsl;
  const int d = mx - mn;
  hsl.saturation = hsl.lightness <= 127 ? (255 * d + hsl.lightness) / sum : (255 * d + (510 - sum) / 2) / (510 - sum);
  int hue = 0;
  if (r == mx) {
    hue = (42 * (g - b) + d / 2) / d;
  } else if (g == mx) {
    hue = 85 + (42 * (b - r) + d / 2) / d;
  } else {
    hue = 170 + (42 * (r - g) + d / 2) / d;
  }
  // Reds leaning to blue come out negative and wrap: red 255, green 0, blue 128 gives -20, stored
  // as 235.
  if (hue < 0) hue += 255;
  if (hue >= 255) hue -= 255;
  hsl.hue = hue;
  return hsl;
}

ColorValue DarkenColor(ColorValue color, int amount) {
  color = ResolveThemeColor(color);
  const auto darken = [amount](int c) {
    return static_cast<int>(static_cast<unsigned>(c) - static_cast<unsigned>(c) * static_cast<unsigned>(amount) / 255u);
  };
  return MakeColor(darken(RedOf(color)), darken(GreenOf(color)), darken(BlueOf(color)));
}

ColorValue AdjustColorLightness(ColorValue color, int change) {
  const HslColor hsl = RgbToHsl(ResolveThemeColor(color));
  const int lightness = hsl.lightness + change;
  if (lightness <= 0) return 0x000000;
  if (lightness >= 255) return 0xFFFFFF;
  return HslToRgb(hsl.hue, hsl.saturation, lightness);
}

ColorValue BlendColors(ColorValue a, ColorValue b, int amount) {
  a = ResolveThemeColor(a);
  b = ResolveThemeColor(b);
  // The division truncates toward the starting channel: 200 to 100 at amount 64 gives 200 - 25 =
  // 175.
  const auto blend = [amount](int from, int to) { return from + (to - from) * amount / 255; };
  return MakeColor(blend(RedOf(a), RedOf(b)), blend(GreenOf(a), GreenOf(b)), blend(BlueOf(a), BlueOf(b)));
}

void MakeColorShades(ShadeSet& shades, ColorValue color) {
  color = ResolveThemeColor(color);
  const HslColor hsl = RgbToHsl(color);
  int darker = hsl.lightness;
  int lighter = hsl.lightness;
  for (int step = 1; step <= 3; ++step) {
    // From lightness 40 the darker shades get 30, 23 and 18, the lighter ones 55, 70 and 85.
    darker -= std::min(darker / 4, 15);
    lighter += std::min((255 - lighter) / 4, 15);
    shades[static_cast<std::size_t>(3 - step)] = HslToRgb(hsl.hue, hsl.saturation, darker);
    shades[static_cast<std::size_t>(3 + step)] = HslToRgb(hsl.hue, hsl.saturation, lighter);
  }
  // The middle entry is the resolved colour itself, not a converted one, so it can be compared
  // exactly with a new colour.
  shades[3] = color;
}
