/*
 * Adds a fill opacity to the settings that RegionType loads, saves and copies. Both ways in, the
 * setup and the dialog, clamp to 0..100 before narrowing to a byte.
 */
#include "editor/profiles/fill_region_type.h"

#include <algorithm>

#include "core/setup/setup_value_forms.h"

namespace {

constexpr std::string_view kFillOpacityKey = "FillOpacity";

}  // namespace

bool FillRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  // Clamping has to come before the cast: 300 becomes 100, where the cast alone would give 44.
  if (const auto value = ReadSetupNumber(setup, section, kFillOpacityKey))
    fillOpacity = static_cast<std::uint8_t>(std::clamp(*value, 0, kMaxFillOpacity));
  return true;
}

bool FillRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  setup.SetInt(section, kFillOpacityKey, fillOpacity);
  return true;
}

void FillRegionType::CopyFillFrom(const FillRegionType& other) {
  CopyBaseFrom(other);
  fillOpacity = other.fillOpacity;
}

bool FillRegionType::IsOwnKey(std::string_view key) const {
  return RegionType::IsOwnKey(key) || key == kFillOpacityKey;
}

int StoreFillOpacity(FillRegionType& region, int percent) {
  const auto opacity = static_cast<std::uint8_t>(std::clamp(percent, 0, FillRegionType::kMaxFillOpacity));
  // Compared after clamping, so typing 150 over a stored 100 emits nothing.
  if (opacity == region.fillOpacity) return 0;
  region.fillOpacity = opacity;
  region.Changed.Emit();
  return 1;
}
