/*
 * Measures and draws short numeric strings with small bitmaps cached per font. Measuring, aligning
 * and drawing all go through GetGlyph, which maps a character to its slot and has MakeGlyph fill
 * the slot while its width is 0. SetStyle has to come first, since the initial height of 0 yields
 * no glyphs; it also empties the cache the other methods share.
 */
#include "gui/skin/skin_digit_font.h"

#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

constexpr wchar_t kSpace = L' ';
// A space is measured and advanced as this character.
constexpr wchar_t kSpaceWidthOf = L'0';

}  // namespace

SkinDigitFont::SkinDigitFont(SkinBitmaps* skin) : skin_(skin != nullptr ? skin : &ProgramSkin()) {}

int SkinDigitFont::GlyphIndex(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  switch (c) {
    case L'.':
      return 10;
    case L',':
      return 11;
    case L'+':
      return 12;
    case L'-':
      return 13;
    case L'/':
      return 14;
    case L':':
      return 15;
    case L'%':
      return 16;
    default:
      return -1;
  }
}

void SkinDigitFont::SetStyle(std::int32_t glyphHeight, ColorValue inkColor, ColorValue backgroundColor) {
  height_ = glyphHeight;
  color_ = inkColor;
  background_ = backgroundColor;
  // Cached pixels already carry the old height and colours, and GetGlyph would return a filled
  // slot unchanged.
  for (Bitmap& glyph : glyphs_) glyph.DeleteHandle();
}

void SkinDigitFont::MakeGlyph(int index) {
  Bitmap& glyph = glyphs_[static_cast<std::size_t>(index)];
  glyph.CopyFrom(skin_->glyphImages[static_cast<std::size_t>(index)]);
  // Without a source image or a height the slot stays empty: it adds no width, and GetGlyph tries
  // again at the next request.
  if (glyph.IsEmpty() || height_ <= 0) {
    glyph.DeleteHandle();
    return;
  }
  // Multiplied before dividing, in 64 bits, to keep the proportions: a 30 x 40 image at height 20
  // gives 600 / 40 = 15.
  const std::int64_t width = static_cast<std::int64_t>(height_) * glyph.width / glyph.height;
  glyph.ScaleMaskTo({static_cast<std::int32_t>(width), height_}, kStandardBlur);
  glyph.FillColor(color_);
  glyph.PremultiplyAlpha();
  if (background_ != kNoBackground) glyph.Flatten(background_);
}

Bitmap* SkinDigitFont::GetGlyph(wchar_t character) {
  const int index = GlyphIndex(character);
  if (index < 0) return nullptr;
  Bitmap& glyph = glyphs_[static_cast<std::size_t>(index)];
  if (glyph.width == 0) MakeGlyph(index);
  return &glyph;
}

std::int32_t SkinDigitFont::TextWidth(const wchar_t* text, std::size_t length) {
  std::int32_t total = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const Bitmap* glyph = GetGlyph(text[i] == kSpace ? kSpaceWidthOf : text[i]);
    if (glyph != nullptr) total += glyph->width;
  }
  return total;
}

void SkinDigitFont::DrawGlyphs(Painter& painter, Point point, const Rect& clip, const wchar_t* text,
                               std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const bool space = text[i] == kSpace;
    // A space fetches the glyph of 0 only for its width, so the advance here matches TextWidth.
    Bitmap* glyph = GetGlyph(space ? kSpaceWidthOf : text[i]);
    if (glyph == nullptr) continue;
    if (!space) {
      Rect part = clip;
      painter.DrawBitmapPart(point, part, *glyph, 255);
    }
    point.x += glyph->width;
  }
}

// Right wins over centred, and bottom over centred. Text 50 wide in a rect at x 10, width 101,
// starts at 61 when right-aligned and at 10 + 51 / 2 = 35 when centred.
Point SkinDigitFont::AlignedOrigin(const Rect& rect, std::uint32_t flags, const wchar_t* text, std::size_t length) {
  Point origin = rect.Origin();
  if ((flags & kTextAlignRight) != 0)
    origin.x = rect.x + rect.width - TextWidth(text, length);
  else if ((flags & kTextCenterHorizontally) != 0)
    origin.x = rect.x + (rect.width - TextWidth(text, length)) / 2;
  if ((flags & kTextAlignBottom) != 0)
    origin.y = rect.y + rect.height - height_;
  else if ((flags & kTextCenterVertically) != 0)
    origin.y = rect.y + (rect.height - height_) / 2;
  return origin;
}

void SkinDigitFont::DrawTextAligned(Painter& painter, const Rect& rect, const Rect& clip, std::uint32_t flags,
                                    const wchar_t* text, std::size_t length) {
  DrawGlyphs(painter, AlignedOrigin(rect, flags, text, length), clip, text, length);
}
