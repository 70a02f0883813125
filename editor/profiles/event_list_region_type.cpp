/*
 * Clones, loads and saves the event list's bar width and percent mode after the part that
 * RegionType handles. The mode is stored by name, and its number is the name's index in the table,
 * so the table must keep the order of PercentMode.
 */
#include "editor/profiles/event_list_region_type.h"

#include <iterator>

#include "core/setup/setup_value_forms.h"
#include "core/text/text_compare.h"

namespace {

// By mode.
constexpr std::string_view kPercentModes[] = {"Value", "Bar", "ValueAndBar"};

}  // namespace

std::unique_ptr<RegionType> EventListRegionType::Clone() const {
  auto copy = std::make_unique<EventListRegionType>();
  copy->CopyBaseFrom(*this);
  copy->barWidth = barWidth;
  copy->percentMode = percentMode;
  return copy;
}

bool EventListRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  TakeSetupValue(ReadSetupNumber(setup, section, "BarWidth"), barWidth);
  // A missing key or an unknown name keeps the current mode.
  if (auto value = setup.GetValue(section, "PercentMode")) {
    // The whole value, in any letter case: "Barx" keeps the mode.
    for (std::size_t i = 0; i < std::size(kPercentModes); ++i)
      if (EqualsIgnoringAsciiCase(*value, kPercentModes[i])) percentMode = static_cast<PercentMode>(i);
  }
  return true;
}

bool EventListRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  setup.SetInt(section, "BarWidth", barWidth);
  // The unsigned cast turns a negative mode into a huge index, so the single comparison refuses
  // both ends and no name is written.
  const auto mode = static_cast<std::size_t>(percentMode);
  if (mode < std::size(kPercentModes)) setup.SetValue(section, "PercentMode", kPercentModes[mode]);
  return true;
}

bool EventListRegionType::IsOwnKey(std::string_view key) const {
  return RegionType::IsOwnKey(key) || key == "BarWidth" || key == "PercentMode";
}
