/*
 * Holds the fixed table of resolutions, finds a row by its code and words a row as an export
 * choice. Codes are compared with their sign, so 32-bit integer and 32-bit floating-point stay
 * distinct.
 */
#include "dialogs/app/resolution_choices.h"

#include <array>

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// The position is the row number, so order matters: code 24 is row 16, -32 is row 25.
constexpr std::array<ResolutionChoice, 27> kChoices{{
    {L"8-bit", 8},   {L"9-bit", 9},   {L"10-bit", 10}, {L"11-bit", 11}, {L"12-bit", 12}, {L"13-bit", 13},
    {L"14-bit", 14}, {L"15-bit", 15}, {L"16-bit", 16}, {L"17-bit", 17}, {L"18-bit", 18}, {L"19-bit", 19},
    {L"20-bit", 20}, {L"21-bit", 21}, {L"22-bit", 22}, {L"23-bit", 23}, {L"24-bit", 24}, {L"25-bit", 25},
    {L"26-bit", 26}, {L"27-bit", 27}, {L"28-bit", 28}, {L"29-bit", 29}, {L"30-bit", 30}, {L"31-bit", 31},
    {L"32-bit", 32}, {L"32-bit floating-point", -32}, {L"64-bit floating-point", -64},
}};

}  // namespace

std::span<const ResolutionChoice> ResolutionChoices() { return kChoices; }

int ResolutionRowOf(std::int32_t code) {
  for (std::size_t row = 0; row < kChoices.size(); ++row)
    if (kChoices[row].code == code) return static_cast<int>(row);
  // An unknown code cannot be told apart from 8, which is also row 0.
  return 0;
}

std::wstring ExportResolutionText(const ResolutionChoice& row, std::int32_t sourceBits) {
  if (row.code == sourceBits) return fmt::format(L"{} (no conversion)", row.name);
  // The sign is dropped for display: a source of -32 reads "convert from 32-bit floating-point".
  if (sourceBits < 0) return fmt::format(L"{} (convert from {}-bit floating-point)", row.name, -sourceBits);
  return fmt::format(L"{} (convert from {}-bit)", row.name, sourceBits);
}
