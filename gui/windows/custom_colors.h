#pragma once
// The colour dialog's sixteen custom colours in the setup file: two keys of
// eight "0x%08X" values each, separated by commas.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reads up to eight colours into the span in order; the colours after the
// first value that does not read stay as they are.
void ParseCustomColors(std::string_view text, std::span<std::uint32_t, 8> colors);
std::string FormatCustomColors(std::span<const std::uint32_t, 8> colors);
