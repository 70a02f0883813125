/*
 * Converts sample rates between double and the ten-byte extended form, handling the mantissa as
 * two 32-bit halves.
 */
#include "storage/soundfiles/extended_rate.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "storage/soundfiles/byte_fields.h"

double ExtendedToDouble(const std::uint8_t* bytes) noexcept {
  const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
  const std::uint32_t hi = byte_fields::Be32(bytes + 2);
  const std::uint32_t lo = byte_fields::Be32(bytes + 6);
  double value = 0;
  if (exponent == 0x7FFF) {
    value = std::numeric_limits<double>::infinity();
  } else if (exponent != 0 || hi != 0 || lo != 0) {
    // Each half is scaled by the exponent less the bias and its own bit offset, 31 or 63. For
    // 44100 the exponent field is 16398 and the high half 0xAC440000, so it is scaled by 2 to the
    // power -16.
    value = std::ldexp(double(hi), exponent - 16414) + std::ldexp(double(lo), exponent - 16446);
  }
  return (bytes[0] & 0x80) != 0 ? -value : value;
}

void DoubleToExtended(double value, std::uint8_t* bytes) noexcept {
  std::memset(bytes, 0, kExtendedBytes);
  if (value == 0) return;
  int sign = 0;
  if (value < 0) {
    sign = 0x8000;
    value = -value;
  }
  int exponent = 0;
  double mantissa = std::frexp(value, &exponent);  // 0.5 <= mantissa < 1
  // frexp returns a mantissa below 1 where the format wants one from 1 up, hence 16382 and not
  // 16383: 44100 gives exponent 16 and field 16398.
  int field = exponent + 16382;
  if (!std::isfinite(value) || field > 0x7FFE) {
    byte_fields::Store(std::uint32_t(sign | 0x7FFF), bytes, 2, true);
    return;
  }
  if (field < 0) {
    mantissa = std::ldexp(mantissa, field);
    field = 0;
  }
  const double high = std::floor(std::ldexp(mantissa, 32));
  const double low = std::floor(std::ldexp(std::ldexp(mantissa, 32) - high, 32));
  byte_fields::Store(std::uint32_t(sign | field), bytes, 2, true);
  byte_fields::Store(std::uint32_t(high), bytes + 2, 4, true);
  byte_fields::Store(std::uint32_t(low), bytes + 6, 4, true);
}
