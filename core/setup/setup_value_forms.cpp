#include "core/setup/setup_value_forms.h"

#include <limits>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"

std::optional<std::int32_t> ScanSetupNumber(std::string_view text) {
  std::size_t length = 0;
  return ScanSetupNumber(text, length);
}

std::optional<std::int32_t> ScanSetupNumber(std::string_view text, std::size_t& length) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                              text[at] == '\v' || text[at] == '\f'))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (value < kLimit) value = value * 10 + (text[at] - '0');
  length = at;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return std::int32_t(value);
}

std::optional<std::int32_t> ReadSetupNumber(IniFile& setup, std::string_view section, std::string_view key) {
  const auto value = setup.GetValue(section, key);
  return value ? ScanSetupNumber(*value) : std::nullopt;
}

std::optional<bool> ReadSetupBool(IniFile& setup, std::string_view section, std::string_view key) {
  const auto value = setup.GetValue(section, key);
  if (!value) return std::nullopt;
  return *value == "1";
}

std::optional<std::wstring> ReadSetupText(IniFile& setup, std::string_view section, std::string_view key) {
  const auto value = setup.GetValue(section, key);
  if (!value) return std::nullopt;
  return FromUtf8(*value);
}

std::optional<std::wstring> ReadSetupQuotedText(IniFile& setup, std::string_view section, std::string_view key) {
  const auto value = setup.GetUnquotedValue(section, key);
  if (!value) return std::nullopt;
  return FromUtf8(*value);
}

void WriteSetupBool(IniFile& setup, std::string_view section, std::string_view key, bool value) {
  setup.SetValue(section, key, value ? "1" : "0");
}

void WriteSetupText(IniFile& setup, std::string_view section, std::string_view key, std::wstring_view text) {
  setup.SetValue(section, key, ToUtf8(text));
}

void WriteSetupQuotedText(IniFile& setup, std::string_view section, std::string_view key, std::wstring_view text) {
  setup.SetValue(section, key, "\"" + ToUtf8(text) + "\"");
}

std::string NumberedSetupKey(std::string_view pattern, std::int64_t number) {
  std::string key(pattern);
  const auto at = key.find("{}");
  if (at != std::string::npos) key.replace(at, 2, std::to_string(number));
  return key;
}
