/*
 * Checks the colour functions and the theme palette against worked numbers. A colour is a direct
 * 0x00BBGGRR value or a reference whose top byte, 1 to 32, is a palette entry plus one, so several
 * tests first put a known colour into the shared current palette. PaletteEntry does this and
 * undoes it at the end of the test. The expected values also pin down rounding, clamping and where
 * references are resolved.
 */
#include "gui/controls/color_arithmetic.h"

#include <gtest/gtest.h>

namespace {

// Puts a known colour into a palette entry for one test.
class PaletteEntry {
 public:
  // The members are initialised before the body runs, so saved_ holds the old colour by the time
  // Set overwrites the entry.
  PaletteEntry(int index, ColorValue color) : index_(index), saved_(CurrentThemePalette().Get(index)) {
    EXPECT_TRUE(CurrentThemePalette().Set(index, color));
  }
  // Restores the old colour even when the test has set the entry again in the meantime.
  ~PaletteEntry() { CurrentThemePalette().Set(index_, saved_); }

 private:
  int index_;
  ColorValue saved_;
};

TEST(ThemePalette, ReferencesResolveToTheCurrentEntry) {
  PaletteEntry selection(ThemePalette::kSelection, 0x123456);
  EXPECT_EQ(ThemeColorRef(ThemePalette::kSelection), 0x05000000u);
  EXPECT_EQ(ResolveThemeColor(0x05000000), 0x123456u);
  EXPECT_EQ(ResolveThemeColor(0x05ABCDEF), 0x123456u) << "the low bits of a reference are ignored";
  ShadeSet before;
  MakeColorShades(before, 0x05000000);
  CurrentThemePalette().Set(ThemePalette::kSelection, 0x000080);
  EXPECT_EQ(ResolveThemeColor(0x05000000), 0x000080u);
  EXPECT_EQ(before[3], 0x123456u) << "shades keep what they computed";
  EXPECT_EQ(ResolveThemeColor(0xFFFFFFFF), 0xFFFFFFFFu) << "top byte 255 is no reference";
  EXPECT_EQ(ResolveThemeColor(0x21000000), 0x21000000u) << "top byte 33 is no reference";
  EXPECT_EQ(ResolveThemeColor(0x00ABCDEF), 0x00ABCDEFu);
  EXPECT_FALSE(CurrentThemePalette().Set(0, 0x01000000)) << "entries hold direct colours only";
  // The last entry is 31, so 32 is refused even with a direct colour.
  EXPECT_FALSE(CurrentThemePalette().Set(32, 0));
}

TEST(ThemePalette, StartsAsTheSystemColours) {
  ThemePalette palette;
  // Entries 16 to 31 get the distinct values 48 to 93, so a copy shifted by one entry would show.
  for (int i = 16; i < 32; ++i) palette.Set(i, static_cast<ColorValue>(i * 3));
  palette.CopySystemColorsToTheme();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(palette.Get(i), static_cast<ColorValue>((i + 16) * 3));
}

TEST(ColorArithmetic, RgbToHslOnKnownColours) {
  // Red is the low byte. Hue runs from red at 0 through green at 85 and blue at 170. In 0x4080C0
  // green lies halfway between blue and red, which is half of the first sixth of the circle, about
  // 21.
  const struct {
    ColorValue color;
    int hue, saturation, lightness;
  } cases[] = {
      {0x000000, 0, 0, 0},       {0xFFFFFF, 0, 0, 255},     {0x808080, 0, 0, 128},
      {0x0000FF, 0, 255, 127},   {0x00FF00, 85, 255, 127},  {0xFF0000, 170, 255, 127},
      {0xFF00FF, 214, 255, 127}, {0x00FFFF, 42, 255, 127},  {0x4080C0, 21, 129, 128},
  };
  for (const auto& c : cases) {
    const HslColor hsl = RgbToHsl(c.color);
    EXPECT_EQ(hsl.hue, c.hue) << std::hex << c.color;
    EXPECT_EQ(hsl.saturation, c.saturation) << std::hex << c.color;
    EXPECT_EQ(hsl.lightness, c.lightness) << std::hex << c.color;
  }
}

TEST(ColorArithmetic, HslToRgbAndLightness) {
  EXPECT_EQ(HslToRgb(100, 0, 77), MakeColor(77, 77, 77)) << "saturation 0 is grey";
  EXPECT_EQ(HslToRgb(100, 200, 0), 0u) << "lightness 0 is black";
  EXPECT_EQ(HslToRgb(0, 255, 127), MakeColor(253, 1, 1)) << "integer steps lose a little";
  EXPECT_EQ(HslToRgb(128, 255, 127), MakeColor(1, 253, 253));
  // 43 * 6 = 258 is just past 256, so red has begun to fall, from 253 to 252.
  EXPECT_EQ(HslToRgb(43, 255, 127), MakeColor(252, 253, 1)) << "sector 1 starts at 43 of 256";

  const ColorValue lighterRed = AdjustColorLightness(0x0000FF, 64);
  EXPECT_EQ(RedOf(lighterRed), 255);
  EXPECT_GT(GreenOf(lighterRed), 100);
  EXPECT_EQ(GreenOf(lighterRed), BlueOf(lighterRed));
  for (ColorValue color : {0x000000u, 0x0000FFu, 0x4080C0u, 0xFFFFFFu}) {
    // An offset of 255 either way reaches the end of the lightness range from every start, so hue
    // and saturation no longer matter.
    EXPECT_EQ(AdjustColorLightness(color, -255), 0x000000u);
    EXPECT_EQ(AdjustColorLightness(color, 255), 0xFFFFFFu);
  }
  PaletteEntry text(ThemePalette::kText, 0x808080);
  EXPECT_EQ(AdjustColorLightness(ThemeColorRef(ThemePalette::kText), 10), MakeColor(138, 138, 138));
}

TEST(ColorArithmetic, DarkenAndBlend) {
  EXPECT_EQ(DarkenColor(0xFFFFFF, 255), 0x000000u);
  EXPECT_EQ(DarkenColor(0x4080C0, 0), 0x4080C0u);
  // 255 * (255 - 64) / 255 = 191.
  EXPECT_EQ(DarkenColor(0xFFFFFF, 64), MakeColor(191, 191, 191));
  PaletteEntry panel(ThemePalette::kPanelBackground, 0xC8C8C8);
  EXPECT_EQ(DarkenColor(0x01000000, 0), 0xC8C8C8u) << "a reference is resolved and loses its top byte";

  EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 0), 0x000000u);
  EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 255), 0xFFFFFFu);
  EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 64), MakeColor(64, 64, 64));
  EXPECT_EQ(BlendColors(0x0000FF, 0x000000, 128), MakeColor(127, 0, 0)) << "truncated toward zero";
  EXPECT_EQ(BlendColors(0x01000000, 0x000000, 255), 0u);
}

TEST(ColorArithmetic, SevenShades) {
  ShadeSet shades;
  MakeColorShades(shades, 0x808080);
  // Neighbouring shades are 15 lightness steps apart with the base at index 3: 128 - 45 = 83 up to
  // 128 + 45 = 173.
  const int greys[] = {83, 98, 113, 128, 143, 158, 173};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(shades[i], MakeColor(greys[i], greys[i], greys[i])) << i;

  MakeColorShades(shades, 0xFFFFFF);
  // Lighter steps stop at 255, so the base and the three shades above it coincide.
  const int whites[] = {210, 225, 240, 255, 255, 255, 255};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(shades[i], MakeColor(whites[i], whites[i], whites[i])) << i;

  // Black has nothing darker; its lighter steps follow the same rule.
  MakeColorShades(shades, 0x000000);
  const int blacks[] = {0, 0, 0, 0, 15, 30, 45};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(shades[i], MakeColor(blacks[i], blacks[i], blacks[i])) << i;

  MakeColorShades(shades, 0x4080C1);
  EXPECT_EQ(shades[3], 0x4080C1u) << "the base is the colour itself, not a round trip";
}

}  // namespace
