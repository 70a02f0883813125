#pragma once
// Colour values and the theme palette.
//
// A colour value is 0x00BBGGRR for a direct colour; a top byte of 1 to 32
// refers to palette entry (top byte - 1), the low 24 bits being ignored.
// Painting resolves references as it draws, so changing an entry recolours
// everything that refers to it at the next repaint.

#include <array>
#include <cstdint>

using ColorValue = std::uint32_t;

// The reference to palette entry index.
constexpr ColorValue ThemeColorRef(int index) { return static_cast<ColorValue>(index + 1) << 24; }

class ThemePalette {
 public:
  static constexpr int kSize = 32;
  // Entries 0 to 7: the theme's own colours.
  static constexpr int kPanelBackground = 0;
  static constexpr int kListBackground = 1;
  static constexpr int kButtonFace = 2;
  static constexpr int kText = 3;
  static constexpr int kSelection = 4;
  static constexpr int kSelectionText = 5;
  static constexpr int kSecondSelection = 6;
  static constexpr int kSecondSelectionText = 7;
  // Entries 16 to 23: the system's colours.
  static constexpr int kFirstSystemColor = 16;

  ColorValue Get(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // Entries hold direct colours only: false (and no change) for a reference
  // or an index outside the palette.
  bool Set(int index, ColorValue color);
  // Start-up: entries 16 to 31 into 0 to 15, so that the theme begins as the
  // system's colours.
  void CopySystemColorsToTheme();

 private:
  std::array<ColorValue, kSize> entries_{};
};

// The process-wide palette (used on the GUI thread only).
ThemePalette& CurrentThemePalette() noexcept;

// The palette entry a reference names, any other value as it is.
ColorValue ResolveThemeColor(ColorValue color);
