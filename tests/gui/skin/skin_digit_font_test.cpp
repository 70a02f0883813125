#include "gui/skin/skin_digit_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "gui/controls/color_arithmetic.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

// Glyph images 40 high and opaque, each of its own width; at a font height
// of 20 every glyph is half as wide as its image.
constexpr std::int32_t kImageWidths[SkinDigitFont::kGlyphCount] = {24, 12, 20, 22, 26, 28, 30, 32, 34,
                                                                   36, 8,  8,  30, 14, 18, 10, 40};

class SkinDigitFontTest : public ::testing::Test {
 protected:
  SkinDigitFontTest() {
    for (int i = 0; i < SkinDigitFont::kGlyphCount; ++i) {
      Bitmap& image = skin->glyphImages[static_cast<std::size_t>(i)];
      image.Create({kImageWidths[i], 40}, 32, true);
      std::memset(image.pixels, 255, static_cast<std::size_t>(image.Stride() * image.height));
    }
    font.SetStyle(20, MakeColor(200, 100, 50), kNoBackground);
  }

  std::int32_t Width(std::wstring_view text) { return font.TextWidth(text.data(), text.size()); }

  std::unique_ptr<SkinBitmaps> skin = std::make_unique<SkinBitmaps>();
  SkinDigitFont font{skin.get()};
};

}  // namespace

TEST_F(SkinDigitFontTest, TextIsAsWideAsItsGlyphs) {
  struct Case {
    std::wstring_view text;
    std::int32_t width;
  };
  const Case cases[] = {
      {L"12:05", 6 + 10 + 5 + 12 + 14},
      {L" 5", 12 + 14},  // a space takes the room of 0
      {L"05", 12 + 14},
      {L"1a2", 6 + 10},  // a letter takes no room
      {L".,+-/%", 4 + 4 + 15 + 7 + 9 + 20},
      {L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(Width(c.text), c.width);
  }
  EXPECT_EQ(font.GetGlyph(L'a'), nullptr);
  EXPECT_EQ(font.GetGlyph(L' '), nullptr);
}

TEST_F(SkinDigitFontTest, GlyphsAreMadeOnceInTheInkAndAgainAfterANewStyle) {
  Bitmap* one = font.GetGlyph(L'1');
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->Size(), (PixelSize{6, 20}));
  EXPECT_EQ(one->bitsPerPixel, 32);
  // Ink, premultiplied by the opaque mask (x * 255 >> 8).
  const std::uint8_t* p = one->GetRows()[10] + 3 * 4;
  EXPECT_EQ(p[3], 255);
  EXPECT_EQ(p[2], 199);
  EXPECT_EQ(p[0], 49);
  const std::uint8_t* pixels = one->pixels;
  EXPECT_EQ(font.GetGlyph(L'1')->pixels, pixels);  // kept, not made again

  font.SetStyle(40, MakeColor(200, 100, 50), kNoBackground);
  EXPECT_EQ(Width(L"1"), 12);
  EXPECT_EQ(font.GetGlyph(L'1')->Size(), (PixelSize{12, 40}));

  // With a background the glyph is pre-composed: opaque, no alpha.
  font.SetStyle(20, MakeColor(200, 100, 50), MakeColor(0, 0, 0));
  Bitmap* flat = font.GetGlyph(L'7');
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->Size(), (PixelSize{16, 20}));
  EXPECT_FALSE(flat->hasAlpha);
}

TEST_F(SkinDigitFontTest, AlignmentPlacesTheTextInItsRectangle) {
  const std::wstring_view text = L"12:05";  // 47 wide, 20 high
  struct Case {
    Rect rect;
    std::uint32_t flags;
    Point origin;
  };
  const Case cases[] = {
      {{10, 20, 100, 30}, 0, {10, 20}},
      {{10, 20, 100, 30}, 1, {36, 20}},
      {{10, 20, 100, 30}, 2, {63, 20}},
      {{10, 20, 100, 30}, 3, {63, 20}},  // right wins over centred
      {{10, 20, 100, 30}, 4, {10, 25}},
      {{10, 20, 100, 30}, 8, {10, 30}},
      {{10, 20, 100, 30}, 12, {10, 30}},  // bottom wins over centred
      {{10, 20, 100, 30}, 5, {36, 25}},
      {{10, 20, 40, 15}, 5, {7, 18}},  // too small: halves of -7 and -5 truncate to -3 and -2
      {{10, 20, 40, 15}, 10, {3, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(font.AlignedOrigin(c.rect, c.flags, text.data(), text.size()), c.origin);
  }
}
