#include "gui/windows/placement_values.h"

#include <cctype>
#include <cstdint>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Reads one number at pos (after white space), moving pos past it.
std::optional<int> ReadInt(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  const std::size_t first = pos;
  std::int64_t value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos++] - '0');
    if (value > std::int64_t{1} << 31) return std::nullopt;  // out of range
  }
  if (pos == first) return std::nullopt;
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<int> ParseLeadingInt(std::string_view text) {
  std::size_t pos = 0;
  return ReadInt(text, pos);
}

std::optional<Rect> ParseWindowPos(std::string_view text) {
  int values[4];
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ',') return std::nullopt;
      ++pos;
    }
    const std::optional<int> v = ReadInt(text, pos);
    if (!v) return std::nullopt;
    values[i] = *v;
  }
  return Rect{values[0], values[1], values[2], values[3]};
}

int ShowStateFromFrameText(std::string_view text) {
  if (EqualsIgnoringCase(text, "Maximized")) return 3;
  if (EqualsIgnoringCase(text, "Minimized")) return 2;
  return 1;
}
