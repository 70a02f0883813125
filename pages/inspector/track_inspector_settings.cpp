/*
 * Loads and saves the track inspector's settings in one section of a setup file. The boolean
 * settings go through a list of pointers that runs parallel to kTrackInspectorKeys, so loading and
 * saving pair each flag with its key by index. The control type is stored as a name and the rack
 * height as a number, each under its own key. A missing or unknown control type, or a missing or
 * negative height, leaves the value already in the settings.
 */
#include "pages/inspector/track_inspector_settings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"

namespace {

struct ControlTypeName {
  RackControlType type;
  std::string_view name;
};

// Loading looks names up here while saving uses ControlTypeKeyValue, so the spellings in both must
// agree for a type to survive a round trip.
constexpr std::array<ControlTypeName, 4> kControlTypeNames = {{
    {RackControlType::kDial, "Dial"},
    {RackControlType::kSlider, "Slider"},
    {RackControlType::kSliderPopup, "SliderPopup"},
    {RackControlType::kSliderReadout, "SliderReadout"},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The flags in the order of kTrackInspectorKeys.
template <typename Settings>
auto Flags(Settings& s) {
  // Deduces pointers to const for saving and to mutable flags for loading; a new flag needs its
  // key at the same index.
  return std::array{&s.showColorPicker, &s.showRack, &s.showEditors, &s.showLists, &s.showMaster,
                    &s.showNewEffectButtons, &s.showGain, &s.showPan, &s.showSend, &s.smallSizeRack};
}

std::string_view ControlTypeKeyValue(RackControlType type) {
  switch (type) {
    case RackControlType::kDial: return "Dial";
    case RackControlType::kSlider: return "Slider";
    case RackControlType::kSliderPopup: return "SliderPopup";
    default: return "SliderReadout";
  }
}

}  // namespace

bool IsTrackInspectorKey(std::string_view key) {
  return std::find(kTrackInspectorKeys.begin(), kTrackInspectorKeys.end(), key) != kTrackInspectorKeys.end();
}

void LoadTrackInspectorSettings(IniFile& setup, std::string_view section, TrackInspectorSettings& settings) {
  const auto flags = Flags(settings);
  for (std::size_t i = 0; i < flags.size(); ++i) TakeSetupValue(ReadSetupBool(setup, section, kTrackInspectorKeys[i]), *flags[i]);
  if (const std::optional<std::string> type = setup.GetValue(section, "ControlType")) {
    for (const ControlTypeName& entry : kControlTypeNames)
      if (SameIgnoringCase(*type, entry.name)) settings.controlType = entry.type;
  }
  // A negative height would give the rack pane a negative size.
  if (const std::optional<std::int32_t> height = ReadSetupNumber(setup, section, "RackHeight"); height && *height >= 0)
    settings.rackHeight = *height;
}

void SaveTrackInspectorSettings(IniFile& setup, std::string_view section, const TrackInspectorSettings& settings) {
  const auto flags = Flags(settings);
  for (std::size_t i = 0; i < flags.size(); ++i) WriteSetupBool(setup, section, kTrackInspectorKeys[i], *flags[i]);
  setup.SetValue(section, "ControlType", ControlTypeKeyValue(settings.controlType));
  setup.SetInt(section, "RackHeight", settings.rackHeight);
}
