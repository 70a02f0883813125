#pragma once
// The sample resolutions the program writes sound files in, as the export
// and sound dialogs offer them: "8-bit" to "32-bit" (codes 8 to 32), then
// "32-bit floating-point" (-32) and "64-bit floating-point" (-64).

#include <cstdint>
#include <span>
#include <string>

struct ResolutionChoice {
  const wchar_t* name;
  std::int32_t code;  // bits; negative for floating point
};

// The 27 rows in the order shown.
std::span<const ResolutionChoice> ResolutionChoices();
// The row of the code, 0 (the first row) when none matches.
int ResolutionRowOf(std::int32_t code);

// An export's item for a row: " (no conversion)" after the row of the
// sound's own resolution, else the resolution it converts from.
std::wstring ExportResolutionText(const ResolutionChoice& row, std::int32_t sourceBits);
