#pragma once
// A read position in a record held in memory: the next byte and how many
// remain. Readers check the remaining count before they take anything.

#include <cstddef>
#include <cstdint>

struct RecordCursor {
  const std::uint8_t* data = nullptr;
  std::size_t remaining = 0;

  bool Has(std::size_t count) const noexcept { return remaining >= count; }
  void Skip(std::size_t count) noexcept {
    data += count;
    remaining -= count;
  }
  std::uint8_t TakeByte() noexcept {
    const std::uint8_t value = data[0];
    Skip(1);
    return value;
  }
  // Little-endian.
  std::uint16_t TakeU16() noexcept {
    const auto value = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    Skip(2);
    return value;
  }
  std::int16_t TakeI16() noexcept { return static_cast<std::int16_t>(TakeU16()); }
};

// Little-endian stores into a record being built.
inline void PutU16(std::uint8_t* out, std::uint16_t value) noexcept {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}
