// The AdjustSoundEvents1 setup section as read from a setup file: every
// number lies in its field's range, the blocks it gives stay within the
// level and fade limits, and a save and a reload give the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/setup/ini_file.h"
#include "dialogs/edit/sound_event_adjust_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik-sound-adjust-fuzz.ini";
  const std::filesystem::path again = std::filesystem::temp_directory_path() / "tarvik-sound-adjust-fuzz-again.ini";
  if (std::FILE* f = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  SoundEventAdjustSettings settings;
  {
    IniFile file(path.wstring());
    settings.Load(file);
  }
  for (const SoundEventAdjustField& field : kSoundEventAdjustFields) {
    const std::int32_t value = settings.*field.member;
    if (value < field.minimum || value > field.maximum) std::abort();
  }
  SoundEventFade old;
  old.gain = kGainCeiling;
  const SoundEventFade fade = settings.Adjusted(old, 192000);
  if (fade.gain < kGainFloor || fade.gain > kGainCeiling || fade.fadeIn < 0 || fade.fadeOut < 0 ||
      fade.fadeIn > std::int64_t{192000} * 360)
    std::abort();
  std::filesystem::remove(again);
  {
    IniFile file(again.wstring());
    settings.Save(file);
    if (!file.Save()) return 0;
  }
  SoundEventAdjustSettings read;
  IniFile file(again.wstring());
  read.Load(file);
  for (const SoundEventAdjustField& field : kSoundEventAdjustFields) {
    if (read.*field.member != settings.*field.member) std::abort();
    if (field.enabled != nullptr && read.*field.enabled != settings.*field.enabled) std::abort();
  }
  if (read.clipboard != settings.clipboard) std::abort();
  return 0;
}
