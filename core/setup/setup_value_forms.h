#pragma once
// The value forms that setup sections share: numbers read the way "%d"
// scans them, booleans that are true only for "1", UTF-8 texts and
// names in one pair of double quotes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class IniFile;

// Leading blanks skipped, an optional sign, then at least one digit;
// whatever follows is ignored. A number beyond 32 bits saturates.
std::optional<std::int32_t> ScanSetupNumber(std::string_view text);
// The same, also giving how many characters the number took (blanks and
// sign included), for texts with more numbers after it.
std::optional<std::int32_t> ScanSetupNumber(std::string_view text, std::size_t& length);

std::optional<std::int32_t> ReadSetupNumber(IniFile& setup, std::string_view section, std::string_view key);
// True only for the exact value "1"; any other present value is false.
std::optional<bool> ReadSetupBool(IniFile& setup, std::string_view section, std::string_view key);
std::optional<std::wstring> ReadSetupText(IniFile& setup, std::string_view section, std::string_view key);
// The text with one pair of surrounding double quotes removed when present.
std::optional<std::wstring> ReadSetupQuotedText(IniFile& setup, std::string_view section, std::string_view key);

void WriteSetupBool(IniFile& setup, std::string_view section, std::string_view key, bool value);
void WriteSetupText(IniFile& setup, std::string_view section, std::string_view key, std::wstring_view text);
// A double quote, the UTF-8 text and a double quote; nothing is escaped.
void WriteSetupQuotedText(IniFile& setup, std::string_view section, std::string_view key, std::wstring_view text);

// Reads a value into a member when the key is present; true when the member
// changed.
template <typename T>
bool TakeSetupValue(const std::optional<T>& value, T& member) {
  if (!value || *value == member) return false;
  member = *value;
  return true;
}

// A numbered key such as "File3": the pattern's "{}" replaced by the number.
std::string NumberedSetupKey(std::string_view pattern, std::int64_t number);
