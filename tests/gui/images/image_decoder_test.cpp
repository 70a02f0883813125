/*
 * Decodes small picture files and hand-made BMPs and compares the result pixel by pixel. Bytes
 * come from PictureFixture or MakeBmp, pass through Decode into a Bitmap, and are read back with
 * DecodedPixelAt in blue, green, red order. A picture that is refused has to leave the bitmap
 * empty even if it held pixels before, which ExpectEmpty checks. Most tests use a new decoder set
 * for each picture; separate tests cover one decoder or one set used repeatedly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "gui/bitmap/bitmap.h"
#include "gui/images/bmp_decoder.h"
#include "gui/images/gif_decoder.h"
#include "gui/images/image_decoder_set.h"
#include "gui/images/jpeg_decoder.h"
#include "gui/images/png_decoder.h"
#include "tests/gui/images/bmp_builder.h"
#include "tests/gui/images/picture_fixtures.h"

namespace {

// B, G, R(, A) of pixel (x, y) counted from the top.
std::array<int, 4> DecodedPixelAt(Bitmap& bitmap, int x, int y) {
  // The pixel step is 3 or 4 bytes, so this reads 24 and 32 bit bitmaps only. A 24 bit pixel
  // reports alpha 255, which lets callers compare four values for either depth.
  const std::uint8_t* p = bitmap.GetRows()[y] + x * (bitmap.bitsPerPixel / 8);
  return {p[0], p[1], p[2], bitmap.bitsPerPixel == 32 ? p[3] : 255};
}

// A new set for each call keeps one picture's decoder state from affecting the next result.
bool Decode(Bitmap& bitmap, const std::vector<std::uint8_t>& bytes) {
  ImageDecoderSet decoders;
  return decoders.Decode(bitmap, bytes.data(), bytes.size());
}

void ExpectEmpty(const Bitmap& bitmap) {
  EXPECT_EQ(bitmap.handle, nullptr);
  EXPECT_EQ(bitmap.width, 0);
  EXPECT_EQ(bitmap.height, 0);
  EXPECT_EQ(bitmap.bitsPerPixel, 0);
}

// The colours of the 3 x 2 fixture, top row first, as B, G, R.
const std::array<std::array<int, 3>, 6> kColors = {{
    {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {30, 20, 10}, {50, 100, 200}, {255, 255, 255}}};
// Same order as kColors: pixel (x, y) is entry y * 3 + x.
const std::array<int, 6> kAlphas = {255, 128, 0, 64, 255, 200};

}  // namespace

TEST(ImageDecoderSet, FormatIsToldByTheFirstBytes) {
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
  const std::uint8_t gif[] = {'G', 'I', 'F', '8'};
  const std::uint8_t bmp[] = {'B', 'M', 0, 0};
  const std::uint8_t other[] = {'R', 'I', 'F', 'F'};
  // Three bytes are too few to name a format, even with both letters of the BMP mark present.
  EXPECT_EQ(DetectPictureFormat(bmp, 3), PictureFormat::kNone);
  EXPECT_EQ(DetectPictureFormat(bmp, 4), PictureFormat::kBmp);
  EXPECT_EQ(DetectPictureFormat(gif, 4), PictureFormat::kGif);
  EXPECT_EQ(DetectPictureFormat(jpeg, 4), PictureFormat::kJpeg);
  EXPECT_EQ(DetectPictureFormat(png, 8), PictureFormat::kPng);
  // Part of the eight byte PNG signature is enough to choose the format; the decoder still has to
  // accept the rest.
  EXPECT_EQ(DetectPictureFormat(png, 5), PictureFormat::kPng);
  EXPECT_EQ(DetectPictureFormat(other, 4), PictureFormat::kNone);

  Bitmap bitmap;
  // The bitmap starts with real pixels, so ExpectEmpty shows that a failed decode also drops the
  // earlier picture.
  bitmap.Create({4, 4}, 32, true);
  // These four bytes are recognised as a BMP, so the failure comes from the header that does not
  // follow.
  EXPECT_FALSE(Decode(bitmap, std::vector<std::uint8_t>(bmp, bmp + 4)));
  ExpectEmpty(bitmap);
}

TEST(ImageDecoderSet, ColourFixturesDecodeToTheirPixels) {
  struct Case {
    const char* file;
    int bits;
    bool alpha;  // the fixture's alpha column applies
  };
  const Case cases[] = {{"rgb24.png", 24, false},  {"rgb24_interlaced.png", 24, false}, {"rgba64.png", 32, true},
                        {"bmp24.bmp", 24, false}, {"bmp4.bmp", 24, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bitmap bitmap;
    ASSERT_TRUE(Decode(bitmap, PictureFixture(c.file)));
    ASSERT_EQ(bitmap.Size(), (PixelSize{3, 2}));
    EXPECT_EQ(bitmap.bitsPerPixel, c.bits);
    EXPECT_EQ(bitmap.hasAlpha, c.bits == 32);
    for (int i = 0; i < 6; ++i) {
      // Index 4, for example, is column 1 of row 1.
      const auto p = DecodedPixelAt(bitmap, i % 3, i / 3);
      EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), kColors[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(p[3], c.alpha ? kAlphas[static_cast<std::size_t>(i)] : 255) << i;
    }
    if (c.alpha) {
      // Premultiplied for drawing: channel * alpha >> 8.
      bitmap.PremultiplyAlpha();
      // Green 255 at alpha 128 gives 255 * 128 >> 8 = 127, and white at alpha 200 gives 255 * 200
      // >> 8 = 199. The alpha byte itself is unchanged.
      EXPECT_EQ(DecodedPixelAt(bitmap, 1, 0), (std::array<int, 4>{0, 127, 0, 128}));
      EXPECT_EQ(DecodedPixelAt(bitmap, 2, 1), (std::array<int, 4>{199, 199, 199, 200}));
    }
  }
}

TEST(ImageDecoderSet, TransparencyGivesAlphaExactlyAtTheTransparentPixels) {
  // Red, clear, blue / green, red, clear.
  const std::array<std::array<int, 4>, 6> expected = {{
      {0, 0, 255, 255}, {0, 0, 0, 0}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}}};
  // The PNG and the GIF hold the same picture, so one table of expected pixels serves both.
  for (const char* file : {"palette_trns.png", "transparent.gif"}) {
    SCOPED_TRACE(file);
    Bitmap bitmap;
    ASSERT_TRUE(Decode(bitmap, PictureFixture(file)));
    ASSERT_EQ(bitmap.Size(), (PixelSize{3, 2}));
    EXPECT_EQ(bitmap.bitsPerPixel, 32);
    EXPECT_TRUE(bitmap.hasAlpha);
    for (int i = 0; i < 6; ++i) {
      auto p = DecodedPixelAt(bitmap, i % 3, i / 3);
      if (p[3] == 0) p = {0, 0, 0, 0};  // the colour under a clear pixel is free
      EXPECT_EQ(p, expected[static_cast<std::size_t>(i)]) << i;
    }
  }
}

TEST(ImageDecoderSet, OneBitGreyPngBecomesTwentyFourBits) {
  Bitmap bitmap;
  ASSERT_TRUE(Decode(bitmap, PictureFixture("gray1.png")));
  ASSERT_EQ(bitmap.Size(), (PixelSize{8, 2}));
  EXPECT_EQ(bitmap.bitsPerPixel, 24);
  // Row 0 starts white and row 1 starts black, so swapped rows or reversed bits would show. The
  // pixels are grey, so reading one channel of each is enough.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(DecodedPixelAt(bitmap, x, 0)[0], x % 2 == 0 ? 255 : 0);
    EXPECT_EQ(DecodedPixelAt(bitmap, x, 1)[1], x % 2 == 0 ? 0 : 255);
  }
}

TEST(ImageDecoderSet, GifFramesInterlacedOrNotAndSmallerThanTheScreen) {
  Bitmap plain;
  Bitmap interlaced;
  ASSERT_TRUE(Decode(plain, PictureFixture("plain.gif")));
  ASSERT_TRUE(Decode(interlaced, PictureFixture("interlaced.gif")));
  ASSERT_EQ(plain.Size(), (PixelSize{4, 9}));
  ASSERT_EQ(interlaced.Size(), plain.Size());
  // The blue pixel moves one column per row (row 5 has it in column 1), so neighbouring rows
  // differ and rows left in interlaced order would be noticed. With nine rows, the first GIF pass,
  // which takes every eighth row, delivers both row 0 and row 8.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(DecodedPixelAt(plain, x, y), DecodedPixelAt(interlaced, x, y)) << x << "," << y;
      EXPECT_EQ(DecodedPixelAt(plain, x, y)[0], y % 4 == x ? 255 : 0) << x << "," << y;
    }

  // A 3 x 2 frame of six colours at (4, 1) on an 8 x 4 screen: every pixel
  // outside the frame stays cleared, however far right the frame starts.
  Bitmap framed;
  ASSERT_TRUE(Decode(framed, PictureFixture("colour_frame.gif")));
  ASSERT_EQ(framed.Size(), (PixelSize{8, 4}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 4 && x < 7 && y >= 1 && y < 3;
      // Inside the frame, pixel (5, 2) is colour 1 * 3 + 1 = 4. Outside it, index 0 only keeps the
      // lookup in range and the colour is not used.
      const auto& colour = kColors[inside ? static_cast<std::size_t>((y - 1) * 3 + (x - 4)) : 0];
      const std::array<int, 4> expected =
          inside ? std::array<int, 4>{colour[0], colour[1], colour[2], 255} : std::array<int, 4>{};
      // A cleared pixel is expected to have alpha 0, which DecodedPixelAt can only return for a 32
      // bit bitmap.
      EXPECT_EQ(DecodedPixelAt(framed, x, y), expected) << x << "," << y;
    }
}

TEST(ImageDecoderSet, JpegDecodesAndATruncatedOneStillDecodes) {
  const std::vector<std::uint8_t> bytes = PictureFixture("flat.jpg");
  Bitmap bitmap;
  ASSERT_TRUE(Decode(bitmap, bytes));
  ASSERT_EQ(bitmap.Size(), (PixelSize{16, 16}));
  EXPECT_EQ(bitmap.bitsPerPixel, 24);
  // JPEG is lossy, so even a flat colour may come back a few levels off.
  const auto p = DecodedPixelAt(bitmap, 7, 9);
  EXPECT_NEAR(p[0], 200, 3);  // blue first
  EXPECT_NEAR(p[1], 150, 3);
  EXPECT_NEAR(p[2], 100, 3);

  const std::vector<std::uint8_t> noise = PictureFixture("noise.jpg");
  // Losing the last quarter of the file must still give a bitmap of the full size. The pixels are
  // not compared, since those past the cut are not defined by the file.
  const std::vector<std::uint8_t> cut(noise.begin(), noise.begin() + static_cast<long>(noise.size() * 3 / 4));
  Bitmap truncated;
  EXPECT_TRUE(Decode(truncated, cut));
  EXPECT_EQ(truncated.Size(), (PixelSize{64, 64}));
}

TEST(ImageDecoderSet, CorruptOrCutPicturesFailWithAnEmptyBitmap) {
  for (const char* file : {"rgb24.png", "plain.gif", "flat.jpg", "bmp24.bmp"}) {
    SCOPED_TRACE(file);
    std::vector<std::uint8_t> bytes = PictureFixture(file);
    // Signature kept, the rest cut after the header, or overwritten.
    const std::vector<std::uint8_t> headerOnly(bytes.begin(), bytes.begin() + 20);
    std::vector<std::uint8_t> scrambled = bytes;
    // The first 12 bytes stay, which is more than the longest signature, so the format is still
    // recognised and the decoder itself meets the damage. The filler is the low byte of i * 37, so
    // byte 12 becomes 444 - 256 = 188.
    for (std::size_t i = 12; i < scrambled.size(); ++i) scrambled[i] = static_cast<std::uint8_t>(i * 37);
    for (const auto& broken : {headerOnly, scrambled}) {
      Bitmap bitmap;
      bitmap.Create({2, 2}, 24, false);
      // Failing is accepted for each file, but then the 2 x 2 bitmap made above must be gone.
      // Succeeding is accepted for the JPEG only.
      if (!Decode(bitmap, broken)) {
        ExpectEmpty(bitmap);
      } else {
        // A JPEG decoder may emit grey rows for what is missing; the size holds.
        EXPECT_STREQ(file, "flat.jpg");
        EXPECT_GT(bitmap.width, 0);
      }
    }
  }
}

// Each decoder on its own, without the set's signature check: no bytes at
// all fail with the decoder's own error or false, and the decoder still
// decodes its picture afterwards.
template <class Decoder>
void ExpectNoBytesFailThenDecode(const char* file) {
  SCOPED_TRACE(file);
  Decoder decoder;
  Bitmap bitmap;
  // Gives the decoder a valid address together with length 0, so only the length says that there
  // is nothing to read.
  const std::uint8_t none = 0;
  // Returning false and throwing ImageDecodeError both count as a refusal. Another exception type
  // is not caught here and fails the test.
  try {
    EXPECT_FALSE(decoder.Decode(bitmap, &none, 0));
  } catch (const ImageDecodeError&) {
  }
  const std::vector<std::uint8_t> bytes = PictureFixture(file);
  Bitmap picture;
  EXPECT_TRUE(decoder.Decode(picture, bytes.data(), bytes.size()));
}

TEST(ImageDecoder, EveryDecoderRefusesNoBytesAndGoesOn) {
  ExpectNoBytesFailThenDecode<BmpDecoder>("bmp24.bmp");
  ExpectNoBytesFailThenDecode<GifDecoder>("plain.gif");
  ExpectNoBytesFailThenDecode<JpegDecoder>("flat.jpg");
  ExpectNoBytesFailThenDecode<PngDecoder>("rgb24.png");
}

TEST(ImageDecoderSet, OneSetDecodesOnePictureAfterAnother) {
  ImageDecoderSet decoders;
  // The first PNG comes again at the end, after GIFs and another PNG, so state left behind by any
  // of them would make it fail. Only success is checked, not the pixels.
  for (const char* file : {"rgb24.png", "plain.gif", "rgba64.png", "frame.gif", "rgb24.png"}) {
    const std::vector<std::uint8_t> bytes = PictureFixture(file);
    Bitmap bitmap;
    EXPECT_TRUE(decoders.Decode(bitmap, bytes.data(), bytes.size())) << file;
  }
}

TEST(BmpDecoder, HeaderAndSizeChecks) {
  struct Case {
    const char* what;
    // Fields a case does not set keep BmpSpec's defaults: 2 x 2 pixels, 24 bits, no compression
    // and a 40 byte info header.
    BmpSpec spec;
    bool decodes;
  };
  // Some cases sit right at a limit. Five 24 bit pixels take 15 bytes, padded to 16, so five rows
  // need 80 bytes and "rows cut short" supplies 79. "palette cut short" announces 200 colours,
  // writes 10 and adds no pixel bytes that could be taken for the missing entries. The last two
  // lie on either side of the size limit, with 9 and 12 million pixels.
  const Case cases[] = {
      {"24 bits", {}, true},
      {"8 bits with 3 colours", {.bits = 8, .colorsUsed = 3, .paletteEntries = 3}, true},
      {"8 bits with the whole palette", {.bits = 8, .paletteEntries = 256}, true},
      {"1 bit", {.width = 9, .bits = 1, .paletteEntries = 2}, true},
      {"larger info header", {.infoSize = 108}, true},
      {"32 bits", {.bits = 32}, false},
      {"run-length compressed", {.bits = 8, .compression = 1, .paletteEntries = 256}, false},
      {"2 bits", {.bits = 2, .paletteEntries = 4}, false},
      {"48 bits", {.bits = 48}, false},
      {"palette larger than 8 bits index", {.bits = 8, .colorsUsed = 300, .paletteEntries = 300}, false},
      {"palette larger than 4 bits index", {.bits = 4, .colorsUsed = 17, .paletteEntries = 17}, false},
      {"palette cut short", {.bits = 8, .colorsUsed = 200, .paletteEntries = 10, .pixelBytes = 0}, false},
      {"top-down rows", {.height = -2}, false},
      {"both sides negative", {.width = -2, .height = -2}, false},
      {"zero width", {.width = 0}, false},
      {"rows cut short", {.width = 5, .height = 5, .pixelBytes = 5 * 16 - 1}, false},
      {"info header too small", {.infoSize = 12}, false},
      {"3000 x 3000", {.width = 3000, .height = 3000, .bits = 1, .paletteEntries = 2}, true},
      {"4000 x 3000", {.width = 4000, .height = 3000, .bits = 1, .paletteEntries = 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap bitmap;
    EXPECT_EQ(Decode(bitmap, MakeBmp(c.spec)), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(bitmap.Size(), (PixelSize{c.spec.width, c.spec.height}));
      // Every accepted depth, from 1 bit up, comes out as 24 bits.
      EXPECT_EQ(bitmap.bitsPerPixel, 24);
    } else {
      ExpectEmpty(bitmap);
    }
  }
}

TEST(BmpDecoder, PixelConversions) {
  // 16 bits: 0x7FFF is white without the low three bits of each channel.
  Bitmap bits16;
  // One 16 bit pixel takes 2 bytes, and rows are padded to a multiple of 4, hence 4 pixel bytes.
  ASSERT_TRUE(Decode(bits16, MakeBmp({.width = 1, .height = 1, .bits = 16, .pixelBytes = 4, .fill = 0})));
  std::vector<std::uint8_t> white = MakeBmp({.width = 1, .height = 1, .bits = 16});
  // Without a palette the pixels start at 14 + 40 = 54. The low byte comes first, so FF 7F reads
  // as 0x7FFF.
  white[54] = 0xFF;
  white[55] = 0x7F;
  ASSERT_TRUE(Decode(bits16, white));
  // Each channel has five bits, and 31 shifted left by 3 is 0xF8.
  EXPECT_EQ(DecodedPixelAt(bits16, 0, 0), (std::array<int, 4>{0xF8, 0xF8, 0xF8, 255}));

  // 8 bits: each byte indexes the palette (entry i is blue i, green 2i, red 3i).
  Bitmap bits8;
  ASSERT_TRUE(Decode(bits8, MakeBmp({.width = 3, .height = 2, .bits = 8, .paletteEntries = 256, .fill = 20})));
  // Every pixel byte is 20, so entry 20 gives blue 20, green 40 and red 60.
  EXPECT_EQ(DecodedPixelAt(bits8, 2, 1), (std::array<int, 4>{20, 40, 60, 255}));

  // The file's bottom row is the bitmap's last row.
  std::vector<std::uint8_t> rows = MakeBmp({.width = 1, .height = 2});
  rows[54] = 1;  // bottom row, blue
  rows[58] = 2;  // top row, blue
  Bitmap bits24;
  ASSERT_TRUE(Decode(bits24, rows));
  EXPECT_EQ(DecodedPixelAt(bits24, 0, 0)[0], 2);
  EXPECT_EQ(DecodedPixelAt(bits24, 0, 1)[0], 1);
}
