/*
 * Moves the mixer pane's settings between MixerSettings and a setup section, after the part that
 * RegionType handles. Tables tie setup keys to fields and names to enum values, and the load, the
 * save and the key test walk the same tables where they can. The remaining keys are spelled out in
 * the load and the save and listed once more for the key test. Loading writes over the current
 * settings, so absent dock modes, fader modes and control types keep what they had.
 */
#include "editor/profiles/mixer_region_type.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

#include "core/setup/setup_value_forms.h"
#include "core/text/text_compare.h"

namespace {

// Indexed by MixerStripFlag, so the order must follow that enum: "ShowGain" stands at 10, which is
// the four leading flags plus kShowGain's 6. A name too few would still compile and leave an empty
// key at the end.
constexpr std::string_view kFlagKeys[kStripFlagCount] = {
    "MinimizeAudioTracks", "MinimizeMIDITracks", "MinimizeParamTracks", "ExpandAllGroups",
    "ShowEditor",          "ShowChain",          "ShowNewEffect",       "ShowBypass",
    "ShowSource",          "ShowInput",          "ShowGain",            "ShowPan",
    "ShowSend",            "ShowGrid",           "ShowPeakHold",        "ShowLatency"};

// A key with a pointer to its member, so that one row serves the load, the save and the key test.
struct BoolKey {
  std::string_view key;
  bool MixerSettings::*field;
};
constexpr BoolKey kViewKeys[] = {{"TitleBar", &MixerSettings::titleBar},
                                 {"ScrollbarAlways", &MixerSettings::scrollbarAlways},
                                 {"FocusFrame", &MixerSettings::focusFrame},
                                 {"LastMinimized", &MixerSettings::lastMinimized}};

// Used by the key test alone. The load and the save spell these keys themselves, so a change there
// has to be repeated here.
constexpr std::string_view kOtherKeys[] = {"MinMeterHeight", "MasterDockMode", "BusDockMode", "FaderMode",
                                           "ControlType",    "LastNormalHeight", "ZoomFactor"};

// The value is stored beside the name because it can't be taken from the index: the control types
// are 1, 3 and 4.
template <typename Enum>
struct Named {
  std::string_view text;
  Enum value;
};
constexpr Named<MixerFaderMode> kFaderModes[] = {{"EffectChain", MixerFaderMode::kEffectChain},
                                                 {"Slider", MixerFaderMode::kSlider},
                                                 {"SliderReadout", MixerFaderMode::kSliderReadout}};
constexpr Named<MixerControlType> kControlTypes[] = {{"Dial", MixerControlType::kDial},
                                                     {"SliderPopup", MixerControlType::kSliderPopup},
                                                     {"SliderReadout", MixerControlType::kSliderReadout}};

// The value whose name equals the whole text regardless of case; a text
// that names none leaves the field.
template <typename Enum, std::size_t N>
void ReadNamed(IniFile& setup, std::string_view section, std::string_view key, const Named<Enum> (&names)[N],
               Enum& field) {
  const auto value = setup.GetValue(section, key);
  if (!value) return;
  for (const Named<Enum>& name : names)
    if (EqualsIgnoringAsciiCase(*value, name.text)) field = name.value;
}

template <typename Enum, std::size_t N>
std::string_view NameOf(const Named<Enum> (&names)[N], Enum value) {
  for (const Named<Enum>& name : names)
    if (name.value == value) return name.text;
  // A control type of 2, for instance, would be written as "SliderReadout" and load back as 4.
  return names[N - 1].text;  // the last name stands for every other value
}

// "Left" 1 and "Right" 2 regardless of case; any other present value is
// "not docked".
void ReadDockMode(IniFile& setup, std::string_view section, std::string_view key, MixerDockMode& field) {
  const auto value = setup.GetValue(section, key);
  // A missing key differs from an unknown value: it leaves the field alone, so the master dock
  // keeps its default kLeft, while "0" sets kNone.
  if (!value) return;
  field = EqualsIgnoringAsciiCase(*value, "Left")    ? MixerDockMode::kLeft
          : EqualsIgnoringAsciiCase(*value, "Right") ? MixerDockMode::kRight
                                                     : MixerDockMode::kNone;
}

// "0" is neither "Left" nor "Right", so ReadDockMode turns it back into kNone.
std::string_view DockModeText(MixerDockMode mode) {
  return mode == MixerDockMode::kLeft ? "Left" : mode == MixerDockMode::kRight ? "Right" : "0";
}

// A number as "%lg" scans it; values that do not scan, and NaN and the
// infinities, are refused so that no later arithmetic takes them in.
std::optional<double> ReadZoom(IniFile& setup, std::string_view section) {
  const auto value = setup.GetValue(section, "ZoomFactor");
  if (!value) return std::nullopt;
  double zoom = 0.0;
  // The scan stops at the first character that doesn't fit, so "1.5x" reads as 1.5. The finite
  // test is needed because the scan itself accepts "inf" and "nan".
  if (std::sscanf(value->c_str(), "%lg", &zoom) != 1 || !std::isfinite(zoom)) return std::nullopt;
  return zoom;
}

std::string ZoomText(double zoom) {
  char text[64];
  // The 4 fills the asterisk as the number of decimals, so 1.23456 is saved as 1.2346 and a reload
  // may differ slightly from the value in memory.
  std::snprintf(text, sizeof text, "%.*f", 4, zoom);
  return text;
}

}  // namespace

MixerRegionType::MixerRegionType() noexcept {
  minHeight = 0;
  lastHeight = 400;
}

std::unique_ptr<RegionType> MixerRegionType::Clone() const {
  auto copy = std::make_unique<MixerRegionType>();
  copy->CopyBaseFrom(*this);
  // The struct is copied whole, so a field added to MixerSettings is cloned without a change here.
  copy->settings = settings;
  return copy;
}

bool MixerRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  MixerSettings& s = settings;
  TakeSetupValue(ReadSetupNumber(setup, section, "MinMeterHeight"), s.minMeterHeight);
  ReadDockMode(setup, section, "MasterDockMode", s.masterDockMode);
  ReadDockMode(setup, section, "BusDockMode", s.busDockMode);
  ReadNamed(setup, section, "FaderMode", kFaderModes, s.faderMode);
  ReadNamed(setup, section, "ControlType", kControlTypes, s.controlType);
  // The member access binds tighter than the pointer-to-member operator, so this reads as
  // s.*(entry.field).
  for (const BoolKey& entry : kViewKeys) TakeSetupValue(ReadSetupBool(setup, section, entry.key), s.*entry.field);
  TakeSetupValue(ReadSetupNumber(setup, section, "LastNormalHeight"), s.lastNormalHeight);
  TakeSetupValue(ReadZoom(setup, section), s.zoomFactor);
  // The same index picks the key and the flag; the save below relies on the same pairing.
  for (std::size_t i = 0; i < kStripFlagCount; ++i)
    TakeSetupValue(ReadSetupBool(setup, section, kFlagKeys[i]), s.stripFlags[i]);
  return true;
}

bool MixerRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  const MixerSettings& s = settings;
  setup.SetInt(section, "MinMeterHeight", s.minMeterHeight);
  setup.SetValue(section, "MasterDockMode", DockModeText(s.masterDockMode));
  setup.SetValue(section, "BusDockMode", DockModeText(s.busDockMode));
  setup.SetValue(section, "FaderMode", NameOf(kFaderModes, s.faderMode));
  setup.SetValue(section, "ControlType", NameOf(kControlTypes, s.controlType));
  for (const BoolKey& entry : kViewKeys) WriteSetupBool(setup, section, entry.key, s.*entry.field);
  setup.SetInt(section, "LastNormalHeight", s.lastNormalHeight);
  setup.SetValue(section, "ZoomFactor", ZoomText(s.zoomFactor));
  for (std::size_t i = 0; i < kStripFlagCount; ++i) WriteSetupBool(setup, section, kFlagKeys[i], s.stripFlags[i]);
  return true;
}

bool MixerRegionType::IsOwnKey(std::string_view key) const {
  // Generic because the two name arrays differ in length and so in type. The rows of kViewKeys are
  // structs and need their own search on the key member.
  const auto named = [key](const auto& keys) { return std::find(std::begin(keys), std::end(keys), key) != std::end(keys); };
  const bool view = std::any_of(std::begin(kViewKeys), std::end(kViewKeys), [key](const BoolKey& e) { return e.key == key; });
  return RegionType::IsOwnKey(key) || view || named(kOtherKeys) || named(kFlagKeys);
}
