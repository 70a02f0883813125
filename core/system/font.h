#pragma once
// A GDI font made from a font description (Windows tree only, apart from the
// height rule).

#include <cstdint>
#include <string_view>

enum FontFlags : std::uint32_t {
  kFontFixedPitch = 1,
  kFontBold = 2,
  kFontItalic = 4,
  kFontSizeInPixels = 8,
  kFontAntialiased = 0x10,
  kFontRotatedLeft = 0x20,   // +90 degrees
  kFontRotatedRight = 0x40,  // -90 degrees
};

struct FontDescription {
  std::int32_t size = 0;            // points, or pixels with kFontSizeInPixels
  std::int32_t verticalOffset = 0;  // pixels that users add when placing a line
  std::uint32_t flags = 0;
  std::wstring_view faceName;       // empty: the system's default face
};

// The height a font asks for: the pixel size itself, or the character
// height in pixels (negative) for a size in points.
std::int32_t FontRequestHeight(const FontDescription& description, std::int32_t pixelsPerInch);

class Font {
 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Replaces the font with one made from the description; true when made.
  bool Create(const FontDescription& description);

  void* Handle() const { return handle_; }  // the HFONT
  std::int32_t RequestedHeight() const { return requestedHeight_; }
  std::int32_t LineHeight() const { return lineHeight_; }
  std::int32_t VerticalOffset() const { return verticalOffset_; }

 private:
  void Release();

  void* handle_ = nullptr;
  std::int32_t requestedHeight_ = 0;
  std::int32_t lineHeight_ = 0;
  std::int32_t verticalOffset_ = 0;
};

// The program's default font, or null; a destroyed font stops being it.
Font* DefaultFont() noexcept;
void SetDefaultFont(Font* font) noexcept;
