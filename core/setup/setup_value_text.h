#pragma once
// The number forms of setup-file values: colours and flags as hexadecimal
// digits ("%08X"), counts and offsets as signed decimal numbers, binary
// records as two hexadecimal digits per byte.

#include <cstdint>
#include <optional>
#include <span>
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
// Two upper-case hexadecimal digits per byte, byte 0 first.
std::string FormatHexBytesSetupValue(std::span<const std::uint8_t> bytes);
// Exactly two hexadecimal digits in either case per byte, nothing else;
// false (the bytes untouched) otherwise.
bool ParseHexBytesSetupValue(std::string_view text, std::span<std::uint8_t> bytes);
