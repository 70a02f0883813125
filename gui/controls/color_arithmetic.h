#pragma once
// Integer colour arithmetic on colour values. Every function that takes a
// colour value resolves palette references first unless it says otherwise;
// results are direct colours (top byte 0).
//
// The HSL form: hue 0..254 on a circle of 255 steps (red 0, green 85, blue
// 170), saturation and lightness 0..255. HslToRgb reads the hue on a circle
// of 256 steps; shades and gradients rely on both rules bit for bit.

#include <array>

#include "core/colour/hsl_to_rgb.h"
#include "gui/controls/theme_palette.h"

struct HslColor {
  int hue = 0;
  int saturation = 0;
  int lightness = 0;
};

// Seven shades of one colour: index 0 the darkest, 3 the colour itself, 6
// the lightest.
using ShadeSet = std::array<ColorValue, 7>;

constexpr int RedOf(ColorValue color) { return static_cast<int>(color & 0xFF); }
constexpr int GreenOf(ColorValue color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int BlueOf(ColorValue color) { return static_cast<int>((color >> 16) & 0xFF); }
constexpr ColorValue MakeColor(int red, int green, int blue) {
  return static_cast<ColorValue>(red & 0xFF) | static_cast<ColorValue>(green & 0xFF) << 8 |
         static_cast<ColorValue>(blue & 0xFF) << 16;
}

// The colour's channels as they stand (callers resolve first).
HslColor RgbToHsl(ColorValue color);
// Each channel c becomes c - c * amount / 255 (amount 0..255).
ColorValue DarkenColor(ColorValue color, int amount);
// The colour with its lightness moved by change: black at 0 or less, white
// at 255 or more.
ColorValue AdjustColorLightness(ColorValue color, int change);
// Amount 0 gives a, 255 gives b.
ColorValue BlendColors(ColorValue a, ColorValue b, int amount);
// The seven-shade rule: each step moves a quarter of the remaining distance
// toward black or white, never more than 15 lightness units.
void MakeColorShades(ShadeSet& shades, ColorValue color);
