#include "actions/timing/adjust_timing_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "core/setup/ini_file.h"

namespace {

constexpr const char* kSection = "AdjustTiming1";

void Read(IniFile& file, const char* key, std::int32_t& field, std::int32_t low, std::int32_t high) {
  const std::optional<std::string> text = file.GetValue(kSection, key);
  if (!text) return;
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [at, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || at != end) return;
  field = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
}

}  // namespace

void AdjustTimingSettings::Load(IniFile& file) {
  Read(file, "Grid", grid, 0, 0xFF);
  Read(file, "Editor", editor, INT32_MIN, INT32_MAX);
  Read(file, "QuantizeMode", quantizeMode, 0, quantize_mode::kCount - 1);
  Read(file, "Strength1", startStrength, INT32_MIN, INT32_MAX);
  Read(file, "Strength2", endStrength, INT32_MIN, INT32_MAX);
  Read(file, "Sensitivity1", sensitivityLow, INT32_MIN, INT32_MAX);
  Read(file, "Sensitivity2", sensitivityHigh, INT32_MIN, INT32_MAX);
  Read(file, "Randomize1", startRandom, INT32_MIN, INT32_MAX);
  Read(file, "Randomize2", endRandom, INT32_MIN, INT32_MAX);
  Read(file, "Swing", swing, INT32_MIN, INT32_MAX);
}

void AdjustTimingSettings::Save(IniFile& file) const {
  file.SetInt(kSection, "Grid", grid);
  file.SetInt(kSection, "Editor", editor);
  file.SetInt(kSection, "QuantizeMode", quantizeMode);
  file.SetInt(kSection, "Strength1", startStrength);
  file.SetInt(kSection, "Strength2", endStrength);
  file.SetInt(kSection, "Sensitivity1", sensitivityLow);
  file.SetInt(kSection, "Sensitivity2", sensitivityHigh);
  file.SetInt(kSection, "Randomize1", startRandom);
  file.SetInt(kSection, "Randomize2", endRandom);
  file.SetInt(kSection, "Swing", swing);
}
