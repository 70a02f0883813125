#pragma once
// The settings of the [Appearance] section that the application keeps as
// they are (the button size and roundness live in the metric set), and the
// guide file of [Settings].

#include <string>

struct AppearanceSettings {
  std::wstring FontName;  // empty: the system's usual faces
  int FontScale = 30;     // percent; how much the fonts grow with the buttons
  int SliderKnobRoundness = 100;
  bool SliderKnobGlass = false;
  std::wstring TextureFile;  // empty: the built-in texture
  bool TextureDye = false;
  std::wstring WallpaperFile;  // empty: none
  std::wstring GuideFile;      // read at start-up only
};
