#include "gui/windows/custom_colors.h"

#include <cstdio>

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

}  // namespace

void ParseCustomColors(std::string_view text, std::span<std::uint32_t, 8> colors) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < colors.size(); ++k) {
    if (k > 0) {
      if (i >= text.size() || text[i] != ',') return;
      ++i;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i + 1 >= text.size() || text[i] != '0' || (text[i + 1] | 0x20) != 'x') return;
    i += 2;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && IsHexDigit(text[i]); ++i, ++digits) value = (value << 4 | HexValue(text[i])) & 0xFFFFFFFFu;
    if (digits == 0) return;
    colors[k] = static_cast<std::uint32_t>(value);
  }
}

std::string FormatCustomColors(std::span<const std::uint32_t, 8> colors) {
  char text[128];
  std::snprintf(text, sizeof text, "0x%08X,0x%08X,0x%08X,0x%08X,0x%08X,0x%08X,0x%08X,0x%08X",
                static_cast<unsigned>(colors[0]), static_cast<unsigned>(colors[1]), static_cast<unsigned>(colors[2]),
                static_cast<unsigned>(colors[3]), static_cast<unsigned>(colors[4]), static_cast<unsigned>(colors[5]),
                static_cast<unsigned>(colors[6]), static_cast<unsigned>(colors[7]));
  return text;
}
