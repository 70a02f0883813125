#pragma once
// The settings of the Adjust Timing dialog: the grid choice, the quantize
// mode, start and end strength, the sensitivity window, randomisation and
// swing, kept in the setup section AdjustTiming1. The grid choice names an
// entry of the dialog's grid list; the grid code the action snaps to is
// worked out from it and the editor's grid when the dialog runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

class IniFile;

namespace quantize_mode {
constexpr std::int32_t kStart = 0;             // "Quantize start"
constexpr std::int32_t kStartAndLength = 1;    // "Quantize start - Quantize length"
constexpr std::int32_t kStartSetLength = 2;    // "Quantize start - Set length"
constexpr std::int32_t kStartAndEnd = 3;       // "Quantize start - Quantize end"
constexpr std::int32_t kEnd = 4;               // "Quantize end"
constexpr std::int32_t kCount = 5;
}  // namespace quantize_mode

// The grid list: the editor's grid, the bar, then 1/1 ... 1/128 plain,
// triplet and dotted.
namespace grid_choice {
constexpr std::int32_t kEditor = 0;
constexpr std::int32_t kBar = 1;
constexpr std::int32_t kCount = 26;
}  // namespace grid_choice

// The grid code of a list entry; the editor's own for entry 0.
std::int32_t GridChoiceCode(std::int32_t choice, std::int32_t editorGrid);
// "Editor", "Bar", "1" ... "128", "1T" ... "128T", "1D" ... "128D".
std::string_view GridChoiceSetupName(std::int32_t choice);
// "Start", "StartLength", "StartSetLength", "StartEnd", "End".
std::string_view QuantizeModeSetupName(std::int32_t mode);
// The entry whose setup name the text is, whatever its case; none for
// anything else.
std::optional<std::int32_t> GridChoiceOfSetupName(std::string_view text);
std::optional<std::int32_t> QuantizeModeOfSetupName(std::string_view text);

struct AdjustTimingSettings {
  std::int32_t gridChoice = grid_choice::kEditor;
  // The grid code the action snaps to: set from the choice before it runs.
  std::int32_t grid = 0x14;  // a 1/16 note
  std::int32_t quantizeMode = quantize_mode::kStartAndLength;
  std::int32_t startStrength = 100;  // percent
  std::int32_t endStrength = 0;
  std::int32_t sensitivityLow = 0;  // percent of half a grid step
  std::int32_t sensitivityHigh = 100;
  std::int32_t startRandom = 0;  // percent of a grid step
  std::int32_t endRandom = 0;
  std::int32_t swing = 0;  // percent of a grid step, -90..90
  // Not stored: chosen in the dialog.
  bool fromUnadjusted = false;
  std::uint32_t seed = 5489;

  // Missing or unreadable keys and unknown names keep the current value;
  // numbers are held to their field's range.
  void Load(IniFile& file);
  // Grid, QuantizeMode, then the seven numbers in field order.
  void Save(IniFile& file) const;
};

// The seven numbers of the dialog in the order of their keys, edits and
// knobs, with the one range the setup loader, the edits and the knobs use.
struct AdjustTimingField {
  const char* key;
  std::int32_t AdjustTimingSettings::*member;
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t defaultValue;
};

inline constexpr std::array<AdjustTimingField, 7> kAdjustTimingFields{{
    {"Strength1", &AdjustTimingSettings::startStrength, 0, 100, 100},
    {"Strength2", &AdjustTimingSettings::endStrength, 0, 100, 0},
    {"Sensitivity1", &AdjustTimingSettings::sensitivityLow, 0, 100, 0},
    {"Sensitivity2", &AdjustTimingSettings::sensitivityHigh, 0, 100, 100},
    {"Randomize1", &AdjustTimingSettings::startRandom, 0, 100, 0},
    {"Randomize2", &AdjustTimingSettings::endRandom, 0, 100, 0},
    {"Swing", &AdjustTimingSettings::swing, -90, 90, 0},
}};
