#pragma once
// The sample a drawn value stands for in a channel's storage format. Drawn
// values are signed 32-bit full-scale values (2^31 - 1 is the top); integer
// formats round to the nearest step of the channel's bit depth, with the
// bits below it clear.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/kernels/sample_format.h"

namespace pencil_value {

// value + half a step of `bits`, saturated at the top.
inline std::int32_t RoundedUp(std::int32_t value, std::int32_t bits) noexcept {
  const std::int64_t half = bits >= 32 ? 0 : std::int64_t{1} << (31 - bits);
  return std::int32_t(std::min<std::int64_t>(std::int64_t{value} + half, 2147483647));
}

inline std::int8_t ToInt8(std::int32_t value, std::int32_t bits) noexcept {
  return std::int8_t(RoundedUp(value, bits) >> 24);
}
inline std::int16_t ToInt16(std::int32_t value, std::int32_t bits) noexcept {
  const std::int32_t keep = 0x10000 - (1 << (16 - bits));
  return std::int16_t((RoundedUp(value, bits) >> 16) & keep);
}
inline std::int32_t ToInt32(std::int32_t value, std::int32_t bits) noexcept {
  return RoundedUp(value, bits) & std::int32_t(std::uint32_t(0xFFFFFFFFu) << (32 - bits));
}
inline double ToFloat(std::int32_t value) noexcept { return double(value) / 2147483647.0; }

// Stores the value as sample `index` of `samples`, held in `format` with
// `bits` bits.
inline void Store(void* samples, std::int64_t index, std::int32_t format, std::int32_t bits,
                  std::int32_t value) noexcept {
  switch (format) {
    case kFloat32: static_cast<float*>(samples)[index] = float(ToFloat(value)); break;
    case kFloat64: static_cast<double*>(samples)[index] = ToFloat(value); break;
    case kInt8: static_cast<std::int8_t*>(samples)[index] = ToInt8(value, std::clamp(bits, 1, 8)); break;
    case kInt16: static_cast<std::int16_t*>(samples)[index] = ToInt16(value, std::clamp(bits, 1, 16)); break;
    case kInt32: static_cast<std::int32_t*>(samples)[index] = ToInt32(value, std::clamp(bits, 1, 32)); break;
    default: break;
  }
}

}  // namespace pencil_value
