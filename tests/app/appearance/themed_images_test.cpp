// The texture dye, the background images made from picture files, and the
// control images' ring masks, discs and tinted marks.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/appearance/background_images.h"
#include "app/appearance/control_images.h"
#include "app/appearance/texture_dye.h"
#include "gui/controls/color_arithmetic.h"
#include "tests/support/solid_bmp_file.h"
#include "tests/support/temp_folder.h"

namespace {

using Rgba = std::array<int, 4>;  // red, green, blue, alpha

// Builds small bitmaps and solid picture files with known pixels, passes them through the dye,
// background and control image code, and compares single result pixels with exact values. Pixels
// are written here in the bitmap's blue, green, red, alpha order and turned back to red first by
// the readers, so the tests can state colours in one order. Expected colours are worked out with
// the same integer or HSL arithmetic as the results, since rounding would otherwise make exact
// comparison fail.
void FillThemedPixels(Bitmap& bitmap, const std::vector<Rgba>& pixels, std::int32_t width) {
  // The height is the pixel count over the width, 4 / 2 = 2 for the dye source. Callers must pass
  // whole rows, because the loop below would otherwise index a row past the last one.
  bitmap.Create({width, static_cast<std::int32_t>(pixels.size()) / width}, 32, true);
  std::uint8_t* const* rows = bitmap.GetRows();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Four bytes per pixel: with a width of 2, pixel 3 is at row 1, byte 4.
    std::uint8_t* p = rows[i / static_cast<std::size_t>(width)] + 4 * (i % static_cast<std::size_t>(width));
    p[0] = static_cast<std::uint8_t>(pixels[i][2]);
    p[1] = static_cast<std::uint8_t>(pixels[i][1]);
    p[2] = static_cast<std::uint8_t>(pixels[i][0]);
    p[3] = static_cast<std::uint8_t>(pixels[i][3]);
  }
}

// Only for 32-bit bitmaps: the step of four bytes and the read of p[3] rely on it.
Rgba ThemedPixelAt(Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.GetRows()[y] + 4 * x;
  return {p[2], p[1], p[0], p[3]};
}

// Lightness 100, 140, 130 (a blue) and 255: the mean is 156.
const std::vector<Rgba> kDyeSource = {{100, 100, 100, 255}, {140, 140, 140, 200}, {10, 30, 250, 255},
                                      {255, 255, 255, 255}};

// A pixel's new lightness is the dye colour's lightness plus the pixel's own, minus the mean. With
// a dye of 150 the source pixel of 100 becomes 150 + 100 - 156 = 94, and the white one 150 + 255 -
// 156 = 249.
TEST(TextureDye, PixelsKeepTheirDistanceFromTheMeanLightness) {
  Bitmap source;
  FillThemedPixels(source, kDyeSource, 2);
  // Fatal on failure, because the calls below pass 156 as the mean and their expected values
  // depend on it.
  ASSERT_EQ(MeanLightness(source), 156);

  struct DyeCase {
    ColorValue color;
    std::array<int, 4> grey;  // every channel of each pixel after the dye
  };
  const DyeCase cases[] = {
      {MakeColor(150, 150, 150), {94, 134, 124, 249}},
      {MakeColor(0, 0, 0), {0, 0, 0, 99}},           // at or under 0: black
      {MakeColor(250, 250, 250), {194, 234, 224, 255}},  // at or over 255: white
  };
  for (const DyeCase& c : cases) {
    Bitmap dyed;
    // The dye changes the bitmap in place, so each colour needs the source pixels again.
    FillThemedPixels(dyed, kDyeSource, 2);
    DyeWithColor(dyed, c.color, 156);
    for (int i = 0; i < 4; ++i) {
      const Rgba pixel = ThemedPixelAt(dyed, i % 2, i / 2);
      // Alpha has to come through unchanged; the second pixel's 200 shows that it is not simply
      // set to 255.
      EXPECT_EQ(pixel, (Rgba{c.grey[i], c.grey[i], c.grey[i], kDyeSource[i][3]})) << c.color << " " << i;
    }
  }

  // A coloured dye gives its hue and saturation at each pixel's lightness.
  const ColorValue red = MakeColor(200, 40, 40);
  const HslColor hsl = RgbToHsl(red);
  Bitmap dyed;
  FillThemedPixels(dyed, kDyeSource, 2);
  DyeWithColor(dyed, red, 156);
  // The red has lightness (200 + 40) / 2 = 120, so the first pixel, 56 under the mean, is expected
  // at 64.
  const ColorValue expected = HslToRgb(hsl.hue, hsl.saturation, hsl.lightness + 100 - 156);
  EXPECT_EQ(ThemedPixelAt(dyed, 0, 0), (Rgba{RedOf(expected), GreenOf(expected), BlueOf(expected), 255}));
}

// A texture can have fewer than 32 bits per pixel; it then has no alpha byte to read and counts as
// opaque.
Rgba FirstTexturePixel(Bitmap& bitmap) {
  const std::uint8_t* p = bitmap.GetRows()[0];
  return {p[2], p[1], p[0], bitmap.bitsPerPixel == 32 ? p[3] : 255};
}

TEST(BackgroundTexture, TextureFileDyedOnlyWhenAskedAndAgainFromItsSource) {
  tarvik_test::TempFolder folder;
  const std::wstring file = folder.Path(L"texture.bmp");
  tarvik_test::WriteSolidBmpFile(file, 40, 90);

  BackgroundImages undyed;
  // With the flag off the colour passed along must have no effect: the pixel stays at the file's
  // grey of 90.
  undyed.RebuildTexture(file, false, MakeColor(200, 40, 40));
  ASSERT_EQ(undyed.Texture().width, 40);
  EXPECT_FALSE(undyed.TextureDyed());
  EXPECT_EQ(FirstTexturePixel(undyed.Texture()), (Rgba{90, 90, 90, 255}));

  // Dyed: a plain picture takes the colour itself (every pixel is at the
  // mean). A second colour dyes the source again, not the dyed copy.
  BackgroundImages dyed;
  dyed.RebuildTexture(file, true, MakeColor(40, 200, 40));
  EXPECT_TRUE(dyed.TextureDyed());
  dyed.RebuildTexture(file, true, MakeColor(200, 40, 40));
  const ColorValue red = MakeColor(200, 40, 40);
  const HslColor hsl = RgbToHsl(red);
  // No lightness offset is needed here, but the colour still goes through HSL and back, so that
  // any rounding matches that of the dye.
  const ColorValue expected = HslToRgb(hsl.hue, hsl.saturation, hsl.lightness);
  EXPECT_EQ(FirstTexturePixel(dyed.Texture()), (Rgba{RedOf(expected), GreenOf(expected), BlueOf(expected), 255}));
}

TEST(BackgroundTexture, ATextureFileUnder32PixelsGivesWayToTheBuiltInTextureDyed) {
  tarvik_test::TempFolder folder;
  const std::wstring file = folder.Path(L"small.bmp");
  tarvik_test::WriteSolidBmpFile(file, 16, 90);
  const ColorValue color = MakeColor(40, 200, 40);
  BackgroundImages small;
  // The flag asks for no dye, yet the texture comes out dyed: the flag governs only a texture file
  // that is really used.
  small.RebuildTexture(file, false, color);
  EXPECT_TRUE(small.TextureDyed());
  BackgroundImages builtIn;
  builtIn.RebuildTexture(L"", false, color);
  EXPECT_TRUE(builtIn.TextureDyed());
  ASSERT_EQ(small.Texture().Size(), builtIn.Texture().Size());
  EXPECT_NE(small.Texture().width, 16);
  // An empty texture has no first row to read, so the pixels are compared only when there are
  // some.
  if (!builtIn.Texture().IsEmpty()) {
    EXPECT_EQ(FirstTexturePixel(small.Texture()), FirstTexturePixel(builtIn.Texture()));
  }
}

TEST(BackgroundWallpaper, PicturesUnder32PixelsAreNoWallpaper) {
  tarvik_test::TempFolder folder;
  const std::wstring small = folder.Path(L"small.bmp");
  const std::wstring large = folder.Path(L"large.bmp");
  tarvik_test::WriteSolidBmpFile(small, 31, 10);
  tarvik_test::WriteSolidBmpFile(large, 32, 10);
  BackgroundImages images;
  // The large picture goes first so that the next load also proves that a refused picture removes
  // the wallpaper already there. The widths 32 and 31 lie on either side of the limit.
  images.LoadWallpaper(large);
  EXPECT_EQ(images.Wallpaper().width, 32);
  images.LoadWallpaper(small);
  EXPECT_TRUE(images.Wallpaper().IsEmpty());
  images.LoadWallpaper(folder.Path(L"missing.bmp"));
  EXPECT_TRUE(images.Wallpaper().IsEmpty());
}

// Offsets from the centre of a 9 x 9 round image: r = 3.2.
Rgba RoundPixel9(Bitmap& bitmap, int x, int y) { return ThemedPixelAt(bitmap, x + 4, y + 4); }

// The pixels are sampled along one row from the centre outwards, so each check falls in a
// different zone of the radius of 3.2. The corner at (4, 4) is about 5.7 from the centre and must
// stay fully transparent.
TEST(ControlImagesRound, RingMasksAndDiscsHaveSoftEdgesAroundTheRadius) {
  ControlImages images;
  images.BuildRingMasks();
  Bitmap& ring = images.Slot(ControlImages::kFirstRingMask);
  ASSERT_EQ(ring.Size(), (PixelSize{9, 9}));
  EXPECT_EQ(images.Slot(ControlImages::kFirstRingMask + 1).Size(), (PixelSize{11, 11}));
  EXPECT_EQ(RoundPixel9(ring, 0, 0), (Rgba{0, 0, 0, 128}));   // well inside
  EXPECT_EQ(RoundPixel9(ring, 2, 0), (Rgba{0, 0, 0, 128}));   // inner edge, level under 128
  EXPECT_EQ(RoundPixel9(ring, 3, 0), (Rgba{0, 0, 0, 215}));   // inner edge
  EXPECT_EQ(RoundPixel9(ring, 4, 0), (Rgba{0, 0, 0, 98}));    // outer edge
  EXPECT_EQ(RoundPixel9(ring, 4, 4), (Rgba{0, 0, 0, 0}));     // outside

  const ColorValue first = MakeColor(200, 100, 50);
  images.BuildDiscs(first, MakeColor(0, 0, 255));
  Bitmap& disc = images.Slot(ControlImages::kFirstDisc);
  // Opaque colours premultiplied: channel * 255 >> 8.
  EXPECT_EQ(RoundPixel9(disc, 0, 0), (Rgba{199, 99, 49, 255}));
  // The level of 215 leaves 255 - 215 = 40 of the colour: 200 * 40 >> 8 = 31, 100 * 40 >> 8 = 15
  // and 50 * 40 >> 8 = 7.
  EXPECT_EQ(RoundPixel9(disc, 3, 0), (Rgba{31, 15, 7, 255}));  // darkened by 215
  // Beyond the radius only the black edge remains, with the same alpha of 98 as the ring mask has
  // there.
  EXPECT_EQ(RoundPixel9(disc, 4, 0), (Rgba{0, 0, 0, 98}));
  EXPECT_EQ(RoundPixel9(disc, -4, -4), (Rgba{0, 0, 0, 0}));
  // The sizes of one colour lie side by side, so the second colour starts two slots on. Its blue
  // is 255 * 255 >> 8 = 254, not 255.
  EXPECT_EQ(RoundPixel9(images.Slot(ControlImages::kFirstDisc + 2), 0, 0), (Rgba{0, 0, 254, 255}));
  EXPECT_EQ(images.Slot(ControlImages::kFirstDisc + 3).Size(), (PixelSize{11, 11}));
}

TEST(ControlImagesMarks, TwelveSlotsInColourSizeAndShadeOrder) {
  // An opaque body under a transparent overlay: each slot is its colour.
  Bitmap body, overlay;
  // Both pictures are uniform, so scaling them from 4 x 4 to the slot sizes can't change the
  // colour being checked.
  FillThemedPixels(body, std::vector<Rgba>(16, Rgba{255, 255, 255, 255}), 4);
  FillThemedPixels(overlay, std::vector<Rgba>(16, Rgba{0, 0, 0, 0}), 4);
  const std::array<ColorValue, 3> tints = {MakeColor(200, 0, 0), MakeColor(0, 120, 0), MakeColor(0, 0, 80)};
  ControlImages images;
  images.TintMarks(body, overlay, tints);
  auto premultiplied = [](ColorValue c) {
    return Rgba{RedOf(c) * 255 >> 8, GreenOf(c) * 255 >> 8, BlueOf(c) * 255 >> 8, 255};
  };
  for (int k = 0; k < 3; ++k) {
    const ColorValue lighter = AdjustColorLightness(tints[static_cast<std::size_t>(k)], 20);
    for (int size = 0; size < 2; ++size) {
      for (int shade = 0; shade < 2; ++shade) {
        // The shade changes fastest, then the size, then the colour: the last tint, large and
        // lighter, is slot 4 * 2 + 2 * 1 + 1 = 11.
        Bitmap& slot = images.Slot(4 * k + 2 * size + shade);
        const std::int32_t side = size == 0 ? 9 : 13;
        ASSERT_EQ(slot.Size(), (PixelSize{side, side})) << k << size << shade;
        // The centre pixel, (4, 4) or (6, 6), is the farthest from the edges, where scaling could
        // blend in something else.
        EXPECT_EQ(ThemedPixelAt(slot, side / 2, side / 2),
                  premultiplied(shade == 0 ? tints[static_cast<std::size_t>(k)] : lighter))
            << k << size << shade;
      }
    }
  }
}

TEST(ControlImagesMarks, OverlayIsCompositedOverTheTintedBody) {
  Bitmap body, overlay;
  FillThemedPixels(body, std::vector<Rgba>(4, Rgba{0, 0, 0, 128}), 2);
  FillThemedPixels(overlay, std::vector<Rgba>(4, Rgba{255, 255, 255, 128}), 2);
  ControlImages images;
  // Slot 0 is the only one read, so the three tints can be alike. Black adds nothing to the colour
  // sum, which leaves the overlay's white as its whole source.
  images.TintMarks(body, overlay, {MakeColor(0, 0, 0), MakeColor(0, 0, 0), MakeColor(0, 0, 0)});
  // a = 128 + 128 - 128 * 128 / 255 = 192; colour (255 * 128 + 64 * 0) /
  // 192 = 170; premultiplied 170 * 192 >> 8 = 127.
  EXPECT_EQ(ThemedPixelAt(images.Slot(0), 4, 4), (Rgba{127, 127, 127, 192}));
}

}  // namespace
