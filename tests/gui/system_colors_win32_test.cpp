#include <windows.h>

#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/system_colors.h"

namespace {

TEST(SystemColors, FillTheSystemEntries) {
  ReadSystemColors();
  const ThemePalette& palette = CurrentThemePalette();
  EXPECT_EQ(palette.Get(16), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(palette.Get(17), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(palette.Get(18), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(palette.Get(19), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(palette.Get(20), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(palette.Get(21), GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(palette.Get(22), BlendColors(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_BTNFACE), 128));
  EXPECT_EQ(palette.Get(23), GetSysColor(COLOR_HIGHLIGHTTEXT));
}

}  // namespace
