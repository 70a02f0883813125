#pragma once
// The four application fonts. Font 0 is fixed (9 points, "MS Shell Dlg")
// and made once; fonts 1 to 3 are pixel heights that grow with the font
// scale factor, in the face the user chose or the system's usual one, and
// are made again only when their height changed or their recorded height
// was forgotten (after a change of face). A font that cannot be made keeps
// no handle and is tried again at the next update.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/system/font.h"

// What fonts 1 to 3 are to be.
struct AppFontPlan {
  std::array<std::wstring, 3> faces;
  std::array<std::int32_t, 3> heights{};
};

// Heights trunc(12 f), trunc(14.5 f) and trunc(18 f + 0.5); faces the font
// name when given, else "Segoe UI" on Vista and later, else "Microsoft Sans
// Serif" for font 1 and "MS Shell Dlg" for fonts 2 and 3.
AppFontPlan PlanAppFonts(double fontScaleFactor, std::wstring_view fontName, bool vistaOrLater);

class AppFonts {
 public:
  static constexpr int kCount = 4;

  // The descriptions start as the toolkit's base fonts: 12, 14 and 16
  // pixels.
  AppFonts();
  AppFonts(const AppFonts&) = delete;
  AppFonts& operator=(const AppFonts&) = delete;

  // Makes font 0 when it has no handle, then each of fonts 1 to 3 that has
  // no handle or whose height differs from its description.
  void Update(const AppFontPlan& plan);
  // The recorded heights of fonts 1 to 3 become 0, so that the next update
  // makes them again.
  void ForgetHeights();

  Font& Get(int index) { return fonts_[static_cast<std::size_t>(index)]; }
  const FontDescription& Description(int index) const { return descriptions_[static_cast<std::size_t>(index)]; }
  // How many fonts were made so far.
  int Creations() const { return creations_; }

 private:
  void Make(int index);

  std::array<Font, kCount> fonts_;
  std::array<std::wstring, kCount> faces_;
  std::array<FontDescription, kCount> descriptions_;
  int creations_ = 0;
};
