/*
 * Adds two on/off settings to those of the fill region it derives from. Each method lets the base
 * do its part first and then walks one shared table of keys and fields, so a flag added there is
 * copied, loaded, saved and recognised together.
 */
#include "editor/profiles/velocity_region_type.h"

#include <array>

#include "core/setup/setup_value_forms.h"

namespace {

// Pairs a settings key with the member that holds its value.
struct FlagKey {
  std::string_view key;
  bool VelocityRegionType::*field;
};

// In the order the section holds them.
constexpr std::array<FlagKey, 2> kFlagKeys{{
    {"LastEditOnlySelected", &VelocityRegionType::lastEditOnlySelected},
    {"LastEditAttack", &VelocityRegionType::lastEditAttack},
}};

}  // namespace

std::unique_ptr<RegionType> VelocityRegionType::Clone() const {
  auto copy = std::make_unique<VelocityRegionType>();
  // Copies the inherited fill settings; the flags are not part of them and follow from the table.
  copy->CopyFillFrom(*this);
  for (const FlagKey& flag : kFlagKeys) copy.get()->*flag.field = this->*flag.field;
  return copy;
}

bool VelocityRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  FillRegionType::LoadSettings(setup, section);
  for (const FlagKey& flag : kFlagKeys) TakeSetupValue(ReadSetupBool(setup, section, flag.key), this->*flag.field);
  return true;
}

bool VelocityRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  FillRegionType::SaveSettings(setup, section);
  for (const FlagKey& flag : kFlagKeys) WriteSetupBool(setup, section, flag.key, this->*flag.field);
  return true;
}

bool VelocityRegionType::IsOwnKey(std::string_view key) const {
  if (FillRegionType::IsOwnKey(key)) return true;
  for (const FlagKey& flag : kFlagKeys)
    if (flag.key == key) return true;
  return false;
}
