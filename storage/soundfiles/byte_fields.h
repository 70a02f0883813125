/*
 * Builds integers from single bytes and takes them apart again by shifting, so neither the host's
 * byte order nor the alignment of the pointer matters. The fixed-width helpers all go through
 * Load.
 */
#pragma once
// Fixed-size integer fields of file headers, in either byte order.

#include <cstdint>

namespace byte_fields {

inline std::uint64_t Load(const std::uint8_t* bytes, int count, bool bigEndian) noexcept {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) {
    // For four big-endian bytes the shifts are 24, 16, 8, 0; for little-endian they run the other
    // way. The count must not exceed 8, or the shift would reach the width of the value.
    const int shift = 8 * (bigEndian ? count - 1 - i : i);
    value |= std::uint64_t(bytes[i]) << shift;
  }
  return value;
}

inline void Store(std::uint64_t value, std::uint8_t* bytes, int count, bool bigEndian) noexcept {
  for (int i = 0; i < count; ++i) {
    const int shift = 8 * (bigEndian ? count - 1 - i : i);
    // Bits above the field are dropped: 0x12345 stored in two bytes leaves 0x2345.
    bytes[i] = std::uint8_t(value >> shift);
  }
}

inline std::uint16_t Le16(const std::uint8_t* b) noexcept { return std::uint16_t(Load(b, 2, false)); }
inline std::uint32_t Le32(const std::uint8_t* b) noexcept { return std::uint32_t(Load(b, 4, false)); }
inline std::uint64_t Le64(const std::uint8_t* b) noexcept { return Load(b, 8, false); }
inline std::uint16_t Be16(const std::uint8_t* b) noexcept { return std::uint16_t(Load(b, 2, true)); }
inline std::uint32_t Be32(const std::uint8_t* b) noexcept { return std::uint32_t(Load(b, 4, true)); }

}  // namespace byte_fields
