/*
 * Reads and writes the height keys common to the kinds, and holds the keys that no reader claims.
 * Derived kinds build on these methods and extend IsOwnKey with their own keys. KeepOtherKeys
 * relies on that virtual test, so what is remembered depends on the descriptor's actual class.
 */
#include "editor/profiles/region_type.h"

#include <algorithm>
#include <cstdint>

#include "core/setup/setup_value_forms.h"

namespace {

// The heights the properties dialogs allow; a stored height outside them
// (hand-edited, or a damaged file) would overflow the panes' placement.
int PaneHeight(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, RegionType::kDefaultMaxHeight); }

}  // namespace

RegionType::RegionType() { Changed.SetPriority(0); }

RegionType::~RegionType() { Changed.Close(); }

bool RegionType::LoadSettings(IniFile& setup, std::string_view section) {
  // Height takes precedence and sets both limits; MinHeight and MaxHeight are then not read.
  // Otherwise a missing key leaves its limit as it was: MinHeight=12000 alone is clamped to 9999
  // and pulls the maximum to 9999 too.
  if (auto height = ReadSetupNumber(setup, section, "Height")) {
    minHeight = PaneHeight(*height);
    maxHeight = minHeight;
  } else {
    if (auto value = ReadSetupNumber(setup, section, "MinHeight")) minHeight = PaneHeight(*value);
    if (auto value = ReadSetupNumber(setup, section, "MaxHeight")) maxHeight = PaneHeight(*value);
    // As the dialog stores it: a maximum below the minimum becomes the minimum.
    maxHeight = std::max(maxHeight, minHeight);
  }
  lastHeight = PaneHeight(ReadSetupNumber(setup, section, "LastHeight").value_or(minHeight));
  return true;
}

bool RegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  if (IsFixedHeight()) {
    setup.SetInt(section, "Height", minHeight);
    // Left out when equal, because LoadSettings falls back to the minimum: a fixed 17 is stored as
    // Height=17 alone and reads back as 17 for all three heights.
    if (lastHeight != minHeight) setup.SetInt(section, "LastHeight", lastHeight);
  } else {
    setup.SetInt(section, "MinHeight", minHeight);
    setup.SetInt(section, "MaxHeight", maxHeight);
    setup.SetInt(section, "LastHeight", lastHeight);
  }
  return true;
}

bool RegionType::IsOwnKey(std::string_view key) const {
  return key == "RegionType" || key == "Height" || key == "MinHeight" || key == "MaxHeight" || key == "LastHeight";
}

void RegionType::KeepOtherKeys(IniFile& setup, std::string_view section) {
  otherKeys_.Remember(setup, section, [this](std::string_view key) { return IsOwnKey(key); });
}

void RegionType::SaveOtherKeys(IniFile& setup, std::string_view section) const { otherKeys_.Write(setup, section); }

// Changed is not copied, so whoever is connected to the source is not connected to the copy. A
// kind's own options are left to its Clone.
void RegionType::CopyBaseFrom(const RegionType& other) {
  minHeight = other.minHeight;
  maxHeight = other.maxHeight;
  lastHeight = other.lastHeight;
  otherKeys_ = other.otherKeys_;
}
