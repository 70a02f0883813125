/*
 * Holds the palette and resolves references to it; Set refuses references, so one lookup yields a
 * direct colour.
 */
#include "gui/controls/theme_palette.h"

bool ThemePalette::Set(int index, ColorValue color) {
  if (index < 0 || index >= kSize || (color >> 24) != 0) return false;
  entries_[static_cast<std::size_t>(index)] = color;
  return true;
}

void ThemePalette::CopySystemColorsToTheme() {
  for (int i = 0; i < kFirstSystemColor; ++i) entries_[i] = entries_[i + kFirstSystemColor];
}

ThemePalette& CurrentThemePalette() noexcept {
  static ThemePalette palette;
  return palette;
}

ColorValue ResolveThemeColor(ColorValue color) {
  const unsigned reference = color >> 24;
  // 0x11000000 has top byte 17 and gives entry 16; 0xFFFFFFFF is out of range and returns
  // unchanged.
  if (reference >= 1 && reference <= ThemePalette::kSize) return CurrentThemePalette().Get(static_cast<int>(reference) - 1);
  return color;
}
