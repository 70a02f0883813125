/*
 * Loads, saves and copies the settings of the track pane. The on/off settings go through one table
 * of key and field pairs, which Clone, LoadSettings, SaveSettings and IsOwnKey all walk, so a new
 * flag needs only its field and a table row. The spacing, control type and meter mode are handled
 * by hand in each of the four.
 */
#include "editor/profiles/tracks_region_type.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/setup/setup_value_forms.h"
#include "core/text/text_compare.h"

namespace {

// By value.
constexpr std::string_view kControlTypes[] = {"None", "Dial", "Slider", "SliderPopup", "SliderReadout"};

// Ties a settings key to the member it fills; the member pointer is applied to whichever object is
// being loaded, saved or copied.
struct BoolKey {
  std::string_view key;
  bool TracksRegionType::*field;
};

// In the order the section holds them.
constexpr std::array<BoolKey, 9> kBoolKeys{{
    {"ShowChain", &TracksRegionType::showChain},
    {"ShowSourceSelector", &TracksRegionType::showSourceSelector},
    {"ShowInputSelector", &TracksRegionType::showInputSelector},
    {"MinimumFit", &TracksRegionType::minimumFit},
    {"ShowColorBar", &TracksRegionType::showColorBar},
    {"ShowEventHeaders", &TracksRegionType::showEventHeaders},
    {"ShowEventNames", &TracksRegionType::showEventNames},
    {"ShowFadeCurves", &TracksRegionType::showFadeCurves},
    {"ShowCurvePoints", &TracksRegionType::showCurvePoints},
}};

}  // namespace

std::unique_ptr<RegionType> TracksRegionType::Clone() const {
  auto copy = std::make_unique<TracksRegionType>();
  copy->CopyBaseFrom(*this);
  copy->trackSpace = trackSpace;
  copy->controlType = controlType;
  copy->meterMode = meterMode;
  for (const BoolKey& entry : kBoolKeys) (*copy).*entry.field = this->*entry.field;
  return copy;
}

bool TracksRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  // A missing number keeps the present spacing. An out-of-range one is pulled to the nearest
  // limit: 5000 becomes 1000 and -4 becomes 0.
  if (auto space = ReadSetupNumber(setup, section, "TrackSpace")) trackSpace = std::clamp(*space, 0, kMaxTrackSpace);
  // The position of a name in the table is its enum value, so the two orders must agree: "Slider"
  // is found at index 2, which is kSlider. An unknown name leaves the control type as it was.
  if (auto value = setup.GetValue(section, "ControlType")) {
    for (std::size_t i = 0; i < std::size(kControlTypes); ++i)
      if (EqualsIgnoringAsciiCase(*value, kControlTypes[i])) controlType = static_cast<TrackControlType>(i);
  }
  // Unlike the control type, a name that is present but unknown switches the meter off. Only a
  // missing key keeps the present mode.
  if (auto value = setup.GetValue(section, "MeterMode")) {
    meterMode = EqualsIgnoringAsciiCase(*value, "Horizontal") ? TrackMeterMode::kHorizontal
                : EqualsIgnoringAsciiCase(*value, "Vertical") ? TrackMeterMode::kVertical
                                                               : TrackMeterMode::kNone;
  }
  for (const BoolKey& entry : kBoolKeys) TakeSetupValue(ReadSetupBool(setup, section, entry.key), this->*entry.field);
  return true;
}

bool TracksRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  setup.SetInt(section, "TrackSpace", trackSpace);
  const auto control = static_cast<std::size_t>(controlType);
  // The bound check keeps an enum value without a name from reading past the table; ControlType is
  // then not written at all.
  if (control < std::size(kControlTypes)) setup.SetValue(section, "ControlType", kControlTypes[control]);
  setup.SetValue(section, "MeterMode",
                 meterMode == TrackMeterMode::kHorizontal ? "Horizontal"
                 : meterMode == TrackMeterMode::kVertical ? "Vertical"
                                                          : "None");
  for (const BoolKey& entry : kBoolKeys) WriteSetupBool(setup, section, entry.key, this->*entry.field);
  return true;
}

bool TracksRegionType::IsOwnKey(std::string_view key) const {
  if (RegionType::IsOwnKey(key) || key == "TrackSpace" || key == "ControlType" || key == "MeterMode") return true;
  // Key names are compared exactly here, whereas the values read in LoadSettings ignore case.
  for (const BoolKey& entry : kBoolKeys)
    if (entry.key == key) return true;
  return false;
}
