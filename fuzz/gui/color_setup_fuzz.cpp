// The colour setup on arbitrary setup files: loading [Colors], then saving
// it, which must write every key in a form that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_text.h"
#include "fuzz/support/fuzz_input_file.h"
#include "gui/controls/color_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  static tarvik_fuzz::FuzzInputFile output(".ini");
  const ThemePalette startPalette = CurrentThemePalette();
  ColorSetup setup;
  setup.SetStartupDefaults();
  {
    IniFile file(input.Write(data, size));
    setup.Load(file);
  }
  if (setup.TrackColorOpacity > 100 || setup.TrackHeaderColorOpacity > 100 || setup.TrackLaneColorOpacity > 100)
    std::abort();
  const std::wstring& savedPath = output.Write(nullptr, 0);
  {
    IniFile saved(savedPath);
    setup.Save(saved);
  }
  IniFile saved(savedPath);
  const auto hex = saved.GetValue("Colors", "ColorTrack");
  const auto number = saved.GetValue("Colors", "ParamTrackLumOffset");
  if (!hex || ParseHexSetupValue(*hex) != setup.trackColor) std::abort();
  if (!number || ParseDecimalSetupValue(*number) != setup.ParamTrackLumOffset) std::abort();
  CurrentThemePalette() = startPalette;
  return 0;
}
