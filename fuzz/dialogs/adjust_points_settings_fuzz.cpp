// The AdjustPoints1 setup section as read from a setup file: every number
// lies in its field's range, a save and a reload give the same values, and
// the raw-value action's arguments stay within what it computes with.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/setup/ini_file.h"
#include "dialogs/edit/adjust_points_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik-adjust-points-fuzz.ini";
  const std::filesystem::path again = std::filesystem::temp_directory_path() / "tarvik-adjust-points-fuzz-again.ini";
  if (std::FILE* f = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  AdjustPointsSettings settings;
  {
    IniFile file(path.wstring());
    settings.Load(file);
  }
  for (const AdjustPointsField& field : kAdjustPointsFields) {
    const double value = settings.*field.member;
    if (!(value >= field.minimum && value <= field.maximum)) std::abort();
  }
  for (const AdjustPointsMode mode : {AdjustPointsMode::kPercent, AdjustPointsMode::kMidi}) {
    const AdjustPointsArguments arguments = PointsArgumentsOf(settings, mode);
    const std::int64_t full = std::int64_t{1} << 31;
    if (arguments.target < 0 || arguments.target > full || arguments.offset < -full || arguments.offset > full ||
        arguments.strength < -100 || arguments.strength > 100 || arguments.randomize < 0 || arguments.randomize > 100)
      std::abort();
  }
  std::filesystem::remove(again);
  {
    IniFile file(again.wstring());
    settings.Save(file);
    if (!file.Save()) return 0;
  }
  AdjustPointsSettings read;
  IniFile file(again.wstring());
  read.Load(file);
  // "%lg" keeps six digits: a reload lies within that of what was saved.
  for (const AdjustPointsField& field : kAdjustPointsFields) {
    const double a = settings.*field.member, b = read.*field.member;
    if (!(b >= field.minimum && b <= field.maximum) || std::abs(a - b) > 1e-5 * (1 + std::abs(a))) std::abort();
  }
  if (read.clipboard != settings.clipboard) std::abort();
  return 0;
}
