#pragma once
// The value of a parameter event as the Parameter Event Properties field
// shows it: the stored value less the parameter's zero offset.

#include <cstdint>

struct ParameterFieldRange {
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int32_t zeroOffset = 0;

  std::int32_t Low() const noexcept { return from < to ? from : to; }
  std::int32_t High() const noexcept { return from < to ? to : from; }
  // What the field shows for a stored value; a range over every 32-bit
  // value shows more than 32 bits hold.
  std::int64_t Shown(std::int32_t value) const noexcept { return std::int64_t{value} - zeroOffset; }
  // The stored value for what the field holds, within the range.
  std::int32_t Stored(double shown) const noexcept;
  // The origin of the knob's arc: the zero offset within the range.
  std::int32_t Origin() const noexcept;
};
