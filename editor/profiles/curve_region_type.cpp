/*
 * Copies, loads and saves a curve region: FillRegionType handles the fill settings, and the last
 * draw mode is added here under one key.
 */
#include "editor/profiles/curve_region_type.h"

#include <algorithm>

#include "core/setup/setup_value_forms.h"

namespace {

constexpr std::string_view kLastEditModeKey = "LastEditMode";

}  // namespace

CurveDrawMode CurveDrawModeOf(int number) noexcept {
  // Clamping before the cast keeps the enum in range: 7 becomes kSpline (2) and -1 becomes kBar
  // (0).
  return static_cast<CurveDrawMode>(
      std::clamp(number, static_cast<int>(CurveDrawMode::kBar), static_cast<int>(CurveDrawMode::kSpline)));
}

std::unique_ptr<RegionType> CurveRegionType::Clone() const {
  auto copy = std::make_unique<CurveRegionType>();
  copy->CopyFillFrom(*this);
  copy->lastEditMode = lastEditMode;
  return copy;
}

bool CurveRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  FillRegionType::LoadSettings(setup, section);
  // Without a readable number the current mode stays.
  if (const auto value = ReadSetupNumber(setup, section, kLastEditModeKey)) lastEditMode = CurveDrawModeOf(*value);
  return true;
}

bool CurveRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  FillRegionType::SaveSettings(setup, section);
  setup.SetInt(section, kLastEditModeKey, static_cast<int>(lastEditMode));
  return true;
}

// Has to cover the keys LoadSettings reads, the base's included.
bool CurveRegionType::IsOwnKey(std::string_view key) const {
  return FillRegionType::IsOwnKey(key) || key == kLastEditModeKey;
}
