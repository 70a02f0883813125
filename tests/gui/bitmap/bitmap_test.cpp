/*
 * Builds bitmaps of a few pixels, runs one operation at a time on them and compares the resulting
 * bytes with values that can be worked out by hand. Pixels are written and read through small
 * helpers in memory order blue, green, red, alpha, and found through the row table, so y counts
 * from the top. The expected numbers include the truncation of integer products, so a change of
 * rounding shows up as a difference of one. The palette test writes to the current theme palette,
 * which is state outside the test.
 */
#include "gui/bitmap/bitmap.h"

#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "tests/gui/images/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

// The pixel size comes from the bitmap's own depth, so this serves 24 and 32 bits alike. Nothing
// is checked: GetRows must not be null and x and y must lie inside.
std::uint8_t* PixelAt(Bitmap& bitmap, int x, int y) { return bitmap.GetRows()[y] + x * (bitmap.bitsPerPixel / 8); }

// Reads four bytes, so it is for 32-bit bitmaps only; at 24 bits the fourth byte would belong to
// the next pixel or the padding. The values are ints so that a failed comparison prints numbers
// rather than characters.
std::array<int, 4> Bgra(Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = PixelAt(bitmap, x, y);
  return {p[0], p[1], p[2], p[3]};
}

void SetBgra(Bitmap& bitmap, int x, int y, std::array<int, 4> v) {
  std::uint8_t* p = PixelAt(bitmap, x, y);
  for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(v[static_cast<std::size_t>(c)]);
}

}  // namespace

// Three pixels of 24 bits take 9 bytes and are padded to 12, one pixel takes 3 and is padded to 4,
// and five pixels of 32 bits fill 20 bytes without padding.
TEST(Bitmap, CreateMakesBottomUpRowsPaddedToFourBytes) {
  struct Case {
    PixelSize size;
    int bits;
    bool alpha;
    std::int64_t stride;  // 0: nothing is made
  };
  const Case cases[] = {{{3, 2}, 24, false, 12}, {{5, 1}, 32, true, 20}, {{1, 1}, 24, true, 4},
                        {{0, 4}, 32, true, 0},   {{4, 0}, 24, false, 0}, {{-3, 2}, 32, false, 0},
                        {{3, -2}, 32, false, 0}, {{2, 2}, 16, false, 0}};
  for (const Case& c : cases) {
    Bitmap bitmap;
    bitmap.Create(c.size, c.bits, c.alpha);
    // A side of zero or less, or a depth of 16, must leave no handle and no row table; the checks
    // below would then index a null table, hence the continue.
    if (c.stride == 0) {
      EXPECT_EQ(bitmap.handle, nullptr);
      EXPECT_EQ(bitmap.GetRows(), nullptr);
      EXPECT_TRUE(bitmap.IsEmpty());
      continue;
    }
    EXPECT_EQ(bitmap.Stride(), c.stride);
    // Alpha needs 32 bits: the 1 x 1 case asks for it at 24 bits and must not get it.
    EXPECT_EQ(bitmap.hasAlpha, c.alpha && c.bits == 32);
    // Row 0 of the table is the top row: the last row in memory.
    EXPECT_EQ(bitmap.GetRows()[0], bitmap.pixels + (c.size.height - 1) * c.stride);
    EXPECT_EQ(bitmap.GetRows()[c.size.height - 1], bitmap.pixels);
    // The very last byte, number 23 for the 3 x 2 case, must exist and be cleared.
    EXPECT_EQ(bitmap.pixels[c.stride * c.size.height - 1], 0);
  }
}

// Each colour becomes colour * alpha >> 8, so even an opaque 255 drops to 254 (65025 >> 8). With a
// fade of 55 the alpha is scaled first, 128 * 200 >> 8 = 100, and the colour then uses that new
// alpha: 100 * 100 >> 8 = 39.
TEST(Bitmap, PremultiplyShiftsByEightAndFadeScalesAlphaFirst) {
  Bitmap bitmap;
  bitmap.Create({2, 1}, 32, true);
  SetBgra(bitmap, 0, 0, {255, 255, 255, 255});
  SetBgra(bitmap, 1, 0, {100, 50, 10, 128});
  Bitmap faded;
  // The copy is taken before the first call because premultiplying works in place; afterwards the
  // colours would be scaled twice.
  faded.CopyFrom(bitmap);
  bitmap.PremultiplyAlpha();
  EXPECT_EQ(Bgra(bitmap, 0, 0), (std::array<int, 4>{254, 254, 254, 255}));
  EXPECT_EQ(Bgra(bitmap, 1, 0), (std::array<int, 4>{50, 25, 5, 128}));
  faded.PremultiplyAlphaFaded(55);  // alpha * 200 / 256
  EXPECT_EQ(Bgra(faded, 0, 0), (std::array<int, 4>{198, 198, 198, 199}));
  EXPECT_EQ(Bgra(faded, 1, 0), (std::array<int, 4>{39, 19, 3, 100}));

  Bitmap opaque;
  opaque.Create({1, 1}, 24, false);
  opaque.PremultiplyAlpha();  // 24 bits: nothing to do
  EXPECT_EQ(opaque.pixels[0], 0);
}

// Neither side is premultiplied, so the mixed colour is divided by the combined alpha. In the half
// over half case the source weighs 128 and the destination the remaining 192 - 128 = 64, which
// gives 255 * 128 / 192 = 170 and 90 * 64 / 192 = 30.
TEST(Bitmap, ComposeUsesStraightAlpha) {
  struct Case {
    std::array<int, 4> destination, source, result;
  };
  const Case cases[] = {
      {{10, 20, 30, 0}, {1, 2, 3, 77}, {1, 2, 3, 77}},            // clear destination: copied as it is
      {{10, 20, 30, 200}, {90, 80, 70, 255}, {90, 80, 70, 255}},  // opaque source replaces
      // u = 128 + 128 - 128 * 128 / 255 = 192; c = (s * 128 + 64 * d) / 192.
      {{0, 90, 255, 128}, {255, 0, 0, 128}, {170, 30, 85, 192}},
      {{40, 40, 40, 255}, {0, 0, 0, 0}, {40, 40, 40, 255}},  // clear source keeps the colour
  };
  for (const Case& c : cases) {
    Bitmap destination;
    destination.Create({1, 1}, 32, true);
    SetBgra(destination, 0, 0, c.destination);
    Bitmap source;
    source.Create({1, 1}, 32, true);
    SetBgra(source, 0, 0, c.source);
    destination.Compose({0, 0}, source);
    EXPECT_EQ(Bgra(destination, 0, 0), c.result);
  }
}

TEST(Bitmap, CopyRectAndComposeTouchOnlyTheOverlap) {
  Bitmap source;
  source.Create({3, 3}, 32, true);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) SetBgra(source, x, y, {x, y, 7, 255});
  Bitmap copy;
  copy.Create({4, 4}, 32, true);
  // The point is where the source's top left corner lands. Source row 0 falls above the bitmap and
  // source column 2 beyond its right edge, so destination (x, y) takes source (x - 2, y + 1) and
  // the rest stays cleared.
  copy.CopyRect({2, -1}, source, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool covered = x >= 2 && y <= 1;
      EXPECT_EQ(Bgra(copy, x, y), covered ? (std::array<int, 4>{x - 2, y + 1, 7, 255}) : (std::array<int, 4>{}))
          << x << "," << y;
    }
  Bitmap faint;
  faint.Create({3, 3}, 32, true);
  // The last argument scales alpha alone: 255 becomes 100 while the colours stay as they were.
  faint.CopyRect({0, 0}, source, 100);
  EXPECT_EQ(Bgra(faint, 1, 1), (std::array<int, 4>{1, 1, 7, 100}));

  Bitmap composed;
  composed.Create({2, 2}, 32, true);
  // Only source pixel (2, 2) falls inside, at (0, 0).
  composed.Compose({-2, -2}, source);
  EXPECT_EQ(Bgra(composed, 0, 0), (std::array<int, 4>{2, 2, 7, 255}));
  EXPECT_EQ(Bgra(composed, 1, 1), (std::array<int, 4>{}));
  composed.Compose({5, 0}, source);  // nothing overlaps
  EXPECT_EQ(Bgra(composed, 1, 1), (std::array<int, 4>{}));
}

TEST(Bitmap, GradientBlendsTheFourCornersAndSurvivesOnePixel) {
  Bitmap bitmap;
  bitmap.Create({3, 3}, 32, true);
  // The corners are given as top left, top right, bottom left, bottom right. In the centre pixel
  // blue is 63 + 63 = 126, because each half of 127 is truncated before the sum.
  bitmap.FillGradient(MakeColor(0, 0, 0), MakeColor(255, 0, 0), MakeColor(0, 0, 255), MakeColor(255, 255, 255));
  EXPECT_EQ(Bgra(bitmap, 0, 0), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(Bgra(bitmap, 2, 0), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(Bgra(bitmap, 0, 2), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(Bgra(bitmap, 2, 2), (std::array<int, 4>{255, 255, 255, 255}));
  // Middle row: left (0, 0, 127), right (254, 127, 127); middle pixel halfway, each
  // product truncated on its own.
  EXPECT_EQ(Bgra(bitmap, 1, 1), (std::array<int, 4>{126, 63, 127, 255}));

  // Along a side of one pixel the distance between opposite corners is zero, so the blend must not
  // divide by it; the first pixel takes the top left colour.
  for (PixelSize size : {PixelSize{1, 1}, PixelSize{1, 4}, PixelSize{4, 1}}) {
    Bitmap thin;
    thin.Create(size, 32, true);
    thin.FillGradient(MakeColor(10, 20, 30), MakeColor(250, 0, 0), MakeColor(0, 250, 0), MakeColor(0, 0, 250));
    EXPECT_EQ(Bgra(thin, 0, 0), (std::array<int, 4>{30, 20, 10, 255}));
  }
}

TEST(Bitmap, FillsResolvePaletteReferences) {
  CurrentThemePalette().Set(5, MakeColor(1, 2, 3));
  Bitmap bitmap;
  bitmap.Create({2, 1}, 32, true);
  SetBgra(bitmap, 1, 0, {9, 9, 9, 77});
  // The reference is resolved to the palette's colour, and alpha is left alone: 0 from creation in
  // one pixel, 77 in the other.
  bitmap.FillColor(ThemeColorRef(5));
  EXPECT_EQ(Bgra(bitmap, 0, 0), (std::array<int, 4>{3, 2, 1, 0}));
  EXPECT_EQ(Bgra(bitmap, 1, 0), (std::array<int, 4>{3, 2, 1, 77}));
  bitmap.Fill(kNoTint);  // opaque, colours kept
  EXPECT_EQ(Bgra(bitmap, 1, 0), (std::array<int, 4>{3, 2, 1, 255}));
  bitmap.Fill(MakeColor(10, 20, 30));
  EXPECT_EQ(Bgra(bitmap, 0, 0), (std::array<int, 4>{30, 20, 10, 255}));
}

TEST(Bitmap, ScalingKeepsDepthAndMaskScalingWritesAlphaOnly) {
  Bitmap source;
  source.Create({8, 8}, 32, true);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetBgra(source, x, y, {200, 100, 50, 255});

  // At an unchanged size the blur must not alter a single byte. Rows of 32 bits have no padding,
  // so the whole memory can be compared at once.
  Bitmap same;
  same.ScaleFrom(source, {8, 8}, kStandardBlur);
  EXPECT_EQ(std::memcmp(same.pixels, source.pixels, 8 * 8 * 4), 0);

  // A flat colour must come out unchanged, edges included, which holds only if the filter weights
  // add up to one.
  Bitmap half;
  half.ScaleFrom(source, {4, 3}, kStandardBlur);
  ASSERT_EQ(half.Size(), (PixelSize{4, 3}));
  EXPECT_TRUE(half.hasAlpha);
  EXPECT_EQ(Bgra(half, 3, 2), (std::array<int, 4>{200, 100, 50, 255}));

  Bitmap mask;
  mask.CopyFrom(source);
  mask.ScaleMaskTo({16, 5}, kStandardBlur);
  ASSERT_EQ(mask.Size(), (PixelSize{16, 5}));
  EXPECT_EQ(Bgra(mask, 9, 4), (std::array<int, 4>{0, 0, 0, 255}));

  Bitmap opaque;
  opaque.Create({4, 4}, 24, false);
  std::memset(opaque.pixels, 90, static_cast<std::size_t>(opaque.Stride() * 4));
  Bitmap opaqueMask;
  // Copied first, since ScaleTo replaces the pixels of the bitmap it is called on.
  opaqueMask.CopyFrom(opaque);
  opaque.ScaleTo({2, 7}, kStandardBlur);
  EXPECT_EQ(opaque.bitsPerPixel, 24);
  // The last pixel is read through PixelAt because a 24-bit pixel has no fourth byte for Bgra.
  EXPECT_EQ(PixelAt(opaque, 1, 6)[2], 90);
  opaqueMask.ScaleMaskTo({3, 3}, kStandardBlur);  // 24 bits: a fresh, zeroed bitmap
  EXPECT_EQ(opaqueMask.Size(), (PixelSize{3, 3}));
  EXPECT_EQ(PixelAt(opaqueMask, 1, 1)[0], 0);
}

TEST(Bitmap, DeferredSourceReportsItsSizeAndDoesNotRetryAMissingImage) {
  Bitmap bitmap;
  // Nothing is loaded yet: the size is the one passed in, and the first call of GetRows does the
  // loading.
  bitmap.SetSource(0xFFFF, {20, 10}, 1.0f, 0, kNoTint);
  EXPECT_EQ(bitmap.Size(), (PixelSize{20, 10}));
  EXPECT_EQ(bitmap.handle, nullptr);
#ifndef _WIN32
  // No such built-in image: realisation leaves it empty, once.
  EXPECT_EQ(bitmap.GetRows(), nullptr);
  EXPECT_EQ(bitmap.GetRows(), nullptr);
  EXPECT_TRUE(bitmap.IsEmpty());
#endif
}

TEST(Bitmap, LoadFileReadsSmallerPicturesOnly) {
  tarvik_test::TempFolder folder;
  const auto write = [&](const std::wstring& name, std::size_t size) {
    const std::wstring path = folder.Path(name);
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    // A 24-bit BMP of 1 x 1 pixel, padded with zeros to size.
    std::vector<std::uint8_t> bytes = MakeBmp({.width = 1, .height = 1});
    // The two BMP headers take 14 + 40 bytes, so byte 54 is the blue of the only pixel. With 3
    // colour bytes and 1 of padding the smallest complete file has 58 bytes.
    bytes[54] = 9;
    bytes.resize(size, 0);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  };
  Bitmap bitmap;
  bitmap.LoadFile(write(L"small.bmp", 58));
  ASSERT_EQ(bitmap.Size(), (PixelSize{1, 1}));
  EXPECT_EQ(PixelAt(bitmap, 0, 0)[0], 9);
  // The limit itself is already too large, and one byte less still loads. The same bitmap is used
  // throughout, so each failure also shows that the picture loaded before it is dropped.
  bitmap.LoadFile(write(L"large.bmp", kMaxPictureFileBytes));
  EXPECT_TRUE(bitmap.IsEmpty());
  bitmap.LoadFile(write(L"below.bmp", kMaxPictureFileBytes - 1));
  EXPECT_EQ(bitmap.Size(), (PixelSize{1, 1}));
  bitmap.LoadFile(folder.Path(L"missing.bmp"));
  EXPECT_TRUE(bitmap.IsEmpty());

  // A picture that its decoder gives up on leaves the bitmap empty.
  const std::wstring corrupt = folder.Path(L"corrupt.png");
  {
    // The inner block closes the stream, so the file is complete on disk before it is loaded.
    std::ofstream out(std::filesystem::path(corrupt), std::ios::binary);
    out << "\x89PNG\r\n\x1a\n" << std::string(9, '\0') << "\x0dIHDR" << std::string(40, '\xff');
  }
  // A good picture goes in first; otherwise an empty bitmap after the corrupt file would prove
  // nothing.
  bitmap.LoadFile(write(L"small.bmp", 58));
  bitmap.LoadFile(corrupt);
  EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(SharedBitmap, EveryHolderSeesTheSamePixelsUntilTheLastLetsGo) {
  SharedBitmap first = MakeSharedBitmap();
  first->Create({3, 2}, 32, true);
  SetBgra(*first, 2, 1, {9, 8, 7, 6});
  SharedBitmap second = first;
  // Share starts from the plain pointer yet takes a reference of its own, so the pixels outlive
  // both other holders.
  SharedBitmap third = SharedBitmap::Share(second.Get());
  first.Reset();
  EXPECT_FALSE(first);
  second.Reset();
  ASSERT_TRUE(third);
  EXPECT_EQ(Bgra(*third, 2, 1), (std::array<int, 4>{9, 8, 7, 6}));

  // Moving the pixels out leaves the shared bitmap alive and empty; the
  // moved-to bitmap owns no reference of its own.
  Bitmap taken = std::move(*third);
  EXPECT_TRUE(third->IsEmpty());
  EXPECT_EQ(Bgra(taken, 2, 1), (std::array<int, 4>{9, 8, 7, 6}));
  third = nullptr;  // the last reference frees the shared one
}
