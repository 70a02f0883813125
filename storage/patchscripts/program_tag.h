#pragma once
// The program selection of a script's "[p" tag: up to three numbers after
// the level digit, separated by commas: program, then a 14-bit bank or a
// bank MSB and LSB.

#include <cstdint>
#include <string_view>

struct ProgramSelection {
  std::int32_t kind = 0;           // preset kind (0: no program selection)
  std::int32_t programNumber = 0;  // program in bits 0..6, LSB 7..13, MSB 14..20
};

// Reads a decimal integer after spaces and tabs (a sign allowed, reading
// stops at the first non-digit; no digits read as 0). Saturates far beyond
// any valid number instead of overflowing.
std::int32_t ReadScriptNumber(std::string_view text, std::size_t* used = nullptr);

// numbers: the text between the level digit and the closing "]". Returns
// false when it holds no comma (the tag makes nothing).
bool ReadProgramSelection(std::string_view numbers, ProgramSelection* selection);
