#pragma once
// Numbers (time positions, tempo, counters) in the skin's large bitmap
// typeface instead of a GDI font. Seventeen characters: the digits, '.',
// ',', '+', '-', '/', ':' and '%'; a space is as wide as the digit 0 and
// draws nothing; any other character neither draws nor takes room.
//
// One font has one height, one ink colour and an optional background; its
// glyphs are cut from the skin's glyph images on first use (scaled to the
// height, painted in the ink, premultiplied and, with a background,
// pre-composed onto it so that drawing is a plain copy). GUI thread only.

#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/bitmap/bitmap.h"
#include "gui/geometry/rect.h"

class Painter;
class SkinBitmaps;

class SkinDigitFont {
 public:
  static constexpr int kGlyphCount = 17;

  // Glyphs are cut from skin's glyph images (the program's skin by default).
  explicit SkinDigitFont(SkinBitmaps* skin = nullptr);

  // Stores the style and empties every glyph, so each is made again.
  void SetStyle(std::int32_t glyphHeight, ColorValue inkColor, ColorValue backgroundColor);
  std::int32_t Height() const { return height_; }

  // The glyph of a known character (made now if still empty), else null.
  Bitmap* GetGlyph(wchar_t character);
  std::int32_t TextWidth(const wchar_t* text, std::size_t length);
  // Glyph after glyph from point (the first glyph's top left) to the right,
  // clipped, at full opacity. (Not named DrawText: <windows.h> renames
  // that to DrawTextW in the units that include it after this header.)
  void DrawTextAt(Painter& painter, Point point, const Rect& clip, const wchar_t* text, std::size_t length) {
    DrawGlyphs(painter, point, clip, text, length);
  }
  // Placed in rect by flags (Painter's text alignment flags: 2 right, else
  // 1 centred; 8 bottom, else 4 centred), then drawn as DrawTextAt does.
  void DrawTextAligned(Painter& painter, const Rect& rect, const Rect& clip, std::uint32_t flags,
                       const wchar_t* text, std::size_t length);
  // Where DrawTextAligned starts the text; halves truncate toward zero and
  // may be negative when the text does not fit.
  Point AlignedOrigin(const Rect& rect, std::uint32_t flags, const wchar_t* text, std::size_t length);

 private:
  // The glyph slot of a character, or -1.
  static int GlyphIndex(wchar_t character);
  void MakeGlyph(int index);
  void DrawGlyphs(Painter& painter, Point point, const Rect& clip, const wchar_t* text, std::size_t length);

  SkinBitmaps* skin_;
  std::int32_t height_ = 0;
  ColorValue color_ = kNoTint;
  ColorValue background_ = kNoBackground;
  std::array<Bitmap, kGlyphCount> glyphs_;
};
