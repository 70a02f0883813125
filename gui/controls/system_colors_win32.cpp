/*
 * Copies system colours into the current palette from kFirstSystemColor on. The theme's own
 * entries keep their values until CopySystemColorsToTheme is called. GetSysColor returns
 * 0x00BBGGRR, the direct form that Set accepts.
 */
#include <windows.h>

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/system_colors.h"

void ReadSystemColors() {
  ThemePalette& palette = CurrentThemePalette();
  const ColorValue buttonFace = GetSysColor(COLOR_BTNFACE);
  const ColorValue highlight = GetSysColor(COLOR_HIGHLIGHT);
  const ColorValue highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  const int first = ThemePalette::kFirstSystemColor;
  palette.Set(first + 0, buttonFace);
  palette.Set(first + 1, GetSysColor(COLOR_WINDOW));
  palette.Set(first + 2, buttonFace);
  palette.Set(first + 3, GetSysColor(COLOR_WINDOWTEXT));
  palette.Set(first + 4, highlight);
  palette.Set(first + 5, highlightText);
  palette.Set(first + 6, BlendColors(highlight, buttonFace, 128));
  palette.Set(first + 7, highlightText);
}
