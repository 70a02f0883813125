#pragma once
// The number forms of setup-file values: colours and flags as hexadecimal
// digits ("%08X"), counts and offsets as signed decimal numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One to eight hexadecimal digits in either case, with optional spaces or
// tabs around them; nothing else.
std::optional<std::uint32_t> ParseHexSetupValue(std::string_view text);
// An optional sign and one to eighteen decimal digits, with optional spaces
// or tabs around them; nothing else.
std::optional<std::int64_t> ParseDecimalSetupValue(std::string_view text);
// Eight upper-case hexadecimal digits.
std::string FormatHexSetupValue(std::uint32_t value);
