/*
 * Turns grid codes and quantize modes into the texts, labels and enable flags the timing dialog
 * shows. Grid texts go through GridText, where a list choice is first turned into a code; mode
 * texts and labels come from one table indexed by the mode.
 */
#include "dialogs/edit/adjust_timing_choices.h"

#include <algorithm>
#include <array>

#include "actions/timing/adjust_timing_settings.h"

namespace {

// "Bar", "1/16", "1/16 Triplet", "1/16 Dotted" for a grid code.
std::wstring GridText(std::int32_t code) {
  if (code == 0) return L"Bar";
  // The low four bits are the power of two and the high ones the kind: 0x24 gives 1 << 4 = 16 and
  // "1/16 Triplet", 0x33 gives "1/8 Dotted".
  std::wstring text = L"1/" + std::to_wstring(1 << (code & 15));
  if (code >= 0x20 && code <= 0x2F) text += L" Triplet";
  if (code >= 0x30 && code <= 0x3F) text += L" Dotted";
  return text;
}

struct ModeRow {
  const wchar_t* text;
  const wchar_t* strength;
  const wchar_t* randomize;
};

// Rows stand in the order of the quantize_mode numbers, which index them.
constexpr std::array<ModeRow, quantize_mode::kCount> kModes{{
    {L"Quantize start", L"&Strength (start):", L"&Randomize (start):"},
    {L"Quantize start - Quantize length", L"&Strength (start/length):", L"&Randomize (start/length):"},
    {L"Quantize start - Set length", L"&Strength (start/length):", L"&Randomize (start/length):"},
    {L"Quantize start - Quantize end", L"&Strength (start/end):", L"&Randomize (start/end):"},
    {L"Quantize end", L"&Strength (end):", L"&Randomize (end):"},
}};

const ModeRow& RowOf(std::int32_t mode) {
  // A mode outside the table takes the nearest row, so -1 reads the first one.
  return kModes[static_cast<std::size_t>(std::clamp(mode, 0, quantize_mode::kCount - 1))];
}

}  // namespace

std::wstring EditorGridEntryText(std::int32_t editorGrid) { return L"Editor grid value: " + GridText(editorGrid); }

std::wstring GridChoiceText(std::int32_t choice, std::int32_t editorGrid) {
  if (choice == grid_choice::kEditor) return EditorGridEntryText(editorGrid);
  return GridText(GridChoiceCode(choice, editorGrid));
}

const wchar_t* QuantizeModeText(std::int32_t mode) { return RowOf(mode).text; }

bool SwingAllowed(std::int32_t gridCode) {
  const std::int32_t note = gridCode & 15;
  // The exponents 1 to 7 are 1/2 to 1/128; 0 is a bar or a whole note, also as triplet or dotted.
  return note >= 1 && note <= 7;
}

QuantizeModeView ViewOfQuantizeMode(std::int32_t mode, bool hasLength) {
  const std::int32_t shown = hasLength ? mode : quantize_mode::kStart;
  const ModeRow& row = RowOf(shown);
  return {row.strength, row.randomize, hasLength, mode != quantize_mode::kEnd,
          hasLength && mode != quantize_mode::kStart};
}
