#include "model/devices/sysex_messages.h"

std::span<const std::uint8_t> NextSysExMessage(std::span<const std::uint8_t> bytes, std::size_t& at) {
  const std::size_t n = bytes.size();
  while (at < n) {
    if (bytes[at] != 0xF0) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    std::size_t end = at + 1;
    while (end < n && bytes[end] < 0x80) ++end;
    if (end == n) break;
    if (bytes[end] == 0xF7) {
      at = end + 1;
      return bytes.subspan(start, at - start);
    }
    at = end;
  }
  at = n;
  return {};
}
