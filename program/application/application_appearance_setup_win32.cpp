// The application's [Colors] and [Appearance] sections: read through the
// appearance setters (each change takes effect with its own signal), written
// from the members.

#include <windows.h>

#include "program/application/application.h"
#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "gui/windows/scrollbar_size.h"

namespace {

constexpr std::string_view kAppearance = "Appearance";

}  // namespace

void Application::LoadAppearanceSettings(IniFile& setup) {
  colors_.Load(setup);
  appearanceSettingsLoaded_.Post();
  ApplyAppearance();

  if (auto size = ReadSetupNumber(setup, kAppearance, "ButtonSize")) SetButtonSize(*size);
  // 0 is what a program whose scroll bars follow the system saves; it keeps
  // them following the system rather than clamping to the smallest size.
  if (auto size = ReadSetupNumber(setup, kAppearance, "ScrollbarSize"); size && *size != 0) SetScrollbarSize(*size);
  if (auto name = ReadSetupText(setup, kAppearance, "FontName")) SetFontName(*name);
  if (auto scale = ReadSetupNumber(setup, kAppearance, "FontScale")) SetFontScale(*scale);
  if (auto roundness = ReadSetupNumber(setup, kAppearance, "ButtonRoundness")) SetButtonRoundness(*roundness);
  if (auto roundness = ReadSetupNumber(setup, kAppearance, "SliderKnobRoundness")) SetSliderKnobRoundness(*roundness);
  if (auto glass = ReadSetupBool(setup, kAppearance, "SliderKnobGlass")) SetSliderKnobGlass(*glass);
  // The texture and its dye go together; one of them alone changes nothing.
  const auto texture = ReadSetupText(setup, kAppearance, "TextureFile");
  const auto dye = ReadSetupBool(setup, kAppearance, "TextureDye");
  if (texture && dye) SetTexture(ExpandPathPlaceholders(Placeholders(), *texture), *dye);
  if (auto wallpaper = ReadSetupText(setup, kAppearance, "WallpaperFile"))
    SetWallpaper(ExpandPathPlaceholders(Placeholders(), *wallpaper));
}

void Application::SaveAppearanceSettings(IniFile& setup) const {
  colors_.Save(setup);
  setup.SetInt(kAppearance, "ButtonSize", metrics_.ButtonSize);
  setup.SetInt(kAppearance, "ScrollbarSize", ScrollbarSize());
  WriteSetupText(setup, kAppearance, "FontName", appearance_.FontName);
  setup.SetInt(kAppearance, "FontScale", appearance_.FontScale);
  setup.SetInt(kAppearance, "ButtonRoundness", metrics_.ButtonRoundness);
  setup.SetInt(kAppearance, "SliderKnobRoundness", appearance_.SliderKnobRoundness);
  WriteSetupBool(setup, kAppearance, "SliderKnobGlass", appearance_.SliderKnobGlass);
  WriteSetupText(setup, kAppearance, "TextureFile", CompressPathPlaceholders(Placeholders(), appearance_.TextureFile));
  WriteSetupBool(setup, kAppearance, "TextureDye", appearance_.TextureDye);
  WriteSetupText(setup, kAppearance, "WallpaperFile",
                 CompressPathPlaceholders(Placeholders(), appearance_.WallpaperFile));
}
