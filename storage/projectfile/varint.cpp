#include "storage/projectfile/varint.h"

namespace {

// Writes the 7-bit groups of value, most significant first, with the
// continuation bit on all but the last; a leading zero group when asked.
std::size_t PutGroups(std::uint64_t value, bool leadingZero, std::uint8_t* out) noexcept {
  std::uint8_t groups[kMaxVarintBytes];
  std::size_t count = 0;
  do {
    groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  if (leadingZero) groups[count++] = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t group = groups[count - 1 - i];
    out[i] = i + 1 < count ? static_cast<std::uint8_t>(group | 0x80) : group;
  }
  return count;
}

std::uint8_t TopGroup(std::uint64_t value) noexcept {
  while (value >= 0x80) value >>= 7;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::size_t EncodeVarint(std::uint64_t value, std::uint8_t* out) noexcept { return PutGroups(value, false, out); }

std::size_t EncodeSignedVarint(std::int64_t value, std::uint8_t* out) noexcept {
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // The first byte has room for 6 bits only.
  const std::size_t count = PutGroups(magnitude, TopGroup(magnitude) >= 0x40, out);
  if (negative) out[0] |= 0x40;
  return count;
}
