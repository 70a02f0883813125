#pragma once
// The look the pane pictures are taken in: the system's colours with a
// light grey panel, the start-up colour sets given to the timeline panes,
// the images of a registry of the test's and the skin at button size 21.

#include <utility>

#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/system_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"
#include "gui/skin/skin_bitmaps.h"

namespace tarvik_test {

inline void UsePaneLook(ColorSetup& colors, ImageRegistry& images) {
  ReadSystemColors();
  CurrentThemePalette().CopySystemColorsToTheme();
  CurrentThemePalette().Set(ThemePalette::kPanelBackground, 0xD8D8D8);
  colors.SetStartupDefaults();
  colors.RebuildPaletteShades();
  TimelineServices services;
  services.colors = &colors;
  SetTimelineServices(std::move(services));
  SetCurrentImageRegistry(&images);
  ProgramSkin().Load();
  ProgramSkin().Rebuild({21, 1.0});
}

// The look for as long as it lives.
struct ScopedPaneLook {
  ScopedPaneLook() { UsePaneLook(colors, images); }
  ~ScopedPaneLook() {
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
  }
  ScopedPaneLook(const ScopedPaneLook&) = delete;
  ScopedPaneLook& operator=(const ScopedPaneLook&) = delete;

  ColorSetup colors;
  ImageRegistry images;
};

}  // namespace tarvik_test
