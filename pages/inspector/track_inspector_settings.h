#pragma once
// The track inspector's keys in its page section ("AppWindowInspector" for
// the main window's Inspector page): what it shows and the rack's options.
// A missing key keeps the current value; a boolean is true only for "1".

#include <array>
#include <cstdint>
#include <string_view>

class IniFile;

// The rack's value controls.
enum class RackControlType : std::int32_t { kDial = 1, kSlider = 2, kSliderPopup = 3, kSliderReadout = 4 };

struct TrackInspectorSettings {
  bool showColorPicker = true;
  bool showRack = true;
  bool showEditors = true;
  bool showLists = true;
  bool showMaster = true;
  bool showNewEffectButtons = true;
  bool showGain = true;
  bool showPan = true;
  bool showSend = true;
  bool smallSizeRack = false;
  RackControlType controlType = RackControlType::kSliderPopup;
  // The most the rack may take while the lists are shown. Kept as read,
  // small values too; a drag makes it at least kMinimumRackHeight.
  std::int32_t rackHeight = 400;
};

inline constexpr std::int32_t kMinimumRackHeight = 50;

// The keys this page writes, in the order it writes them.
inline constexpr std::array<std::string_view, 12> kTrackInspectorKeys = {
    "ShowColorPicker", "ShowRack", "ShowEditors", "ShowLists",   "ShowMaster",  "ShowNewEffectButtons",
    "ShowGain",        "ShowPan",  "ShowSend",    "SmallSizeRack", "ControlType", "RackHeight"};

bool IsTrackInspectorKey(std::string_view key);

// Reads the keys present. ControlType is compared without regard to case;
// an unknown name, and a negative RackHeight, leave the current value.
void LoadTrackInspectorSettings(IniFile& setup, std::string_view section, TrackInspectorSettings& settings);
void SaveTrackInspectorSettings(IniFile& setup, std::string_view section, const TrackInspectorSettings& settings);
