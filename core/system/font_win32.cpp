#include <windows.h>

#include <algorithm>

#include "core/system/font.h"

namespace {
Font* g_defaultFont = nullptr;
}  // namespace

Font* DefaultFont() noexcept { return g_defaultFont; }

void SetDefaultFont(Font* font) noexcept { g_defaultFont = font; }

Font::~Font() {
  Release();
  if (g_defaultFont == this) g_defaultFont = nullptr;
}

void Font::Release() {
  if (handle_ != nullptr) DeleteObject(static_cast<HFONT>(handle_));
  handle_ = nullptr;
}

bool Font::Create(const FontDescription& description) {
  Release();
  HDC screen = GetDC(nullptr);
  const int pixelsPerInch = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);

  LOGFONTW logical{};
  logical.lfHeight = FontRequestHeight(description, pixelsPerInch);
  logical.lfWidth = 0;
  if ((description.flags & kFontRotatedLeft) != 0) logical.lfEscapement = logical.lfOrientation = 900;
  if ((description.flags & kFontRotatedRight) != 0) logical.lfEscapement = logical.lfOrientation = -900;
  logical.lfWeight = (description.flags & kFontBold) != 0 ? FW_BOLD : FW_NORMAL;
  logical.lfItalic = (description.flags & kFontItalic) != 0;
  logical.lfCharSet = DEFAULT_CHARSET;
  logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logical.lfQuality = (description.flags & kFontAntialiased) != 0 ? ANTIALIASED_QUALITY : PROOF_QUALITY;
  logical.lfPitchAndFamily = (description.flags & kFontFixedPitch) != 0 ? FF_MODERN : DEFAULT_PITCH;
  const std::size_t faceLength = std::min<std::size_t>(description.faceName.size(), LF_FACESIZE - 1);
  std::copy_n(description.faceName.data(), faceLength, logical.lfFaceName);
  requestedHeight_ = logical.lfHeight;
  verticalOffset_ = description.verticalOffset;

  HFONT font = CreateFontIndirectW(&logical);
  handle_ = font;
  if (font == nullptr) return false;
  lineHeight_ = 0;
  if (HDC measure = CreateCompatibleDC(nullptr); measure != nullptr) {
    HGDIOBJ previous = SelectObject(measure, font);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(measure, &metrics)) {
      lineHeight_ = logical.lfHeight < 0 ? metrics.tmInternalLeading - logical.lfHeight : metrics.tmHeight;
    }
    SelectObject(measure, previous);
    DeleteDC(measure);
  }
  return true;
}
