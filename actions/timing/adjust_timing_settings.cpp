/*
 * Converts grid list entries to grid codes, maps entries and quantize modes to their setup names,
 * and moves the dialog's settings to and from the setup file. Saving indexes the name tables and
 * loading searches the same tables, so one order serves both directions. The numbers go through
 * kAdjustTimingFields instead of code of their own. The grid code, the unadjusted flag and the
 * seed are neither loaded nor saved.
 */
#include "actions/timing/adjust_timing_settings.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"

namespace {

constexpr const char* kSection = "AdjustTiming1";

// The index is the grid choice itself, so the order must match the arithmetic in GridChoiceCode.
constexpr std::array<std::string_view, grid_choice::kCount> kGridNames{
    "Editor", "Bar", "1",  "2",  "4",  "8",   "16",  "32",  "64", "128", "1T", "2T", "4T",
    "8T",     "16T", "32T", "64T", "128T", "1D", "2D", "4D", "8D", "16D", "32D", "64D", "128D"};

constexpr std::array<std::string_view, quantize_mode::kCount> kModeNames{"Start", "StartLength", "StartSetLength",
                                                                         "StartEnd", "End"};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char may hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

template <std::size_t N>
std::optional<std::int32_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (SameLetters(names[i], text)) return static_cast<std::int32_t>(i);
  return std::nullopt;
}

}  // namespace

std::int32_t GridChoiceCode(std::int32_t choice, std::int32_t editorGrid) {
  // Entry 0 and choices outside the list all take the editor's grid.
  if (choice <= grid_choice::kEditor || choice >= grid_choice::kCount) return editorGrid;
  if (choice == grid_choice::kBar) return 0;
  const std::int32_t row = (choice - 2) / 8;   // plain, triplet, dotted
  const std::int32_t note = (choice - 2) % 8;  // 1/1 ... 1/128
  // Choice 6 ("16") gives row 0, note 4 and code 0x14; choice 14 ("16T") gives row 1, note 4 and
  // 0x24.
  return 0x10 * (row + 1) + note;
}

std::string_view GridChoiceSetupName(std::int32_t choice) {
  // Clamping keeps the index inside the table, so -1 yields "Editor".
  return kGridNames[static_cast<std::size_t>(std::clamp(choice, 0, grid_choice::kCount - 1))];
}

std::string_view QuantizeModeSetupName(std::int32_t mode) {
  return kModeNames[static_cast<std::size_t>(std::clamp(mode, 0, quantize_mode::kCount - 1))];
}

std::optional<std::int32_t> GridChoiceOfSetupName(std::string_view text) { return IndexOf(kGridNames, text); }

std::optional<std::int32_t> QuantizeModeOfSetupName(std::string_view text) { return IndexOf(kModeNames, text); }

void AdjustTimingSettings::Load(IniFile& file) {
  if (const auto text = file.GetValue(kSection, "Grid"))
    if (const auto choice = GridChoiceOfSetupName(*text)) gridChoice = *choice;
  if (const auto text = file.GetValue(kSection, "QuantizeMode"))
    if (const auto mode = QuantizeModeOfSetupName(*text)) quantizeMode = *mode;
  for (const AdjustTimingField& field : kAdjustTimingFields)
    if (const auto number = ReadSetupNumber(file, kSection, field.key))
      this->*field.member = std::clamp(*number, field.minimum, field.maximum);
}

void AdjustTimingSettings::Save(IniFile& file) const {
  file.SetValue(kSection, "Grid", GridChoiceSetupName(gridChoice));
  file.SetValue(kSection, "QuantizeMode", QuantizeModeSetupName(quantizeMode));
  for (const AdjustTimingField& field : kAdjustTimingFields) file.SetInt(kSection, field.key, this->*field.member);
}
