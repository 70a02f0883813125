/*
 * Adds three zoom switches to the common height settings, each stored under a boolean key of its
 * own. Loading, saving, cloning and IsOwnKey have to cover the same three: a key missing from
 * IsOwnKey would also be kept as an unknown one, and its old value written back beside the current
 * one.
 */
#include "editor/profiles/scrollbar_region_type.h"

#include "core/setup/setup_value_forms.h"

// Equal limits make the height fixed, so an unchanged descriptor saves Height=17 without the
// minimum, maximum or last height.
ScrollbarRegionType::ScrollbarRegionType() noexcept {
  minHeight = kDefaultHeight;
  maxHeight = kDefaultHeight;
  lastHeight = kDefaultHeight;
}

// CopyBaseFrom does not know the switches; one left out here would have its default in the copy.
std::unique_ptr<RegionType> ScrollbarRegionType::Clone() const {
  auto copy = std::make_unique<ScrollbarRegionType>();
  copy->CopyBaseFrom(*this);
  copy->showZoomFull = showZoomFull;
  copy->showZoomSelection = showZoomSelection;
  copy->showZoomSlider = showZoomSlider;
  return copy;
}

bool ScrollbarRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  TakeSetupValue(ReadSetupBool(setup, section, "ShowZoomFull"), showZoomFull);
  TakeSetupValue(ReadSetupBool(setup, section, "ShowZoomSelection"), showZoomSelection);
  TakeSetupValue(ReadSetupBool(setup, section, "ShowZoomSlider"), showZoomSlider);
  return true;
}

bool ScrollbarRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  WriteSetupBool(setup, section, "ShowZoomFull", showZoomFull);
  WriteSetupBool(setup, section, "ShowZoomSelection", showZoomSelection);
  WriteSetupBool(setup, section, "ShowZoomSlider", showZoomSlider);
  return true;
}

bool ScrollbarRegionType::IsOwnKey(std::string_view key) const {
  return RegionType::IsOwnKey(key) || key == "ShowZoomFull" || key == "ShowZoomSelection" || key == "ShowZoomSlider";
}
