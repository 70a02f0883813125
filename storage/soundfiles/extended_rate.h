#pragma once
// The 80-bit IEEE 754 extended value in which AIFF files keep their sample
// rate: a sign bit, a 15-bit exponent biased by 16383 and a 64-bit
// mantissa with an explicit leading bit, all big-endian.

#include <cstdint>

inline constexpr int kExtendedBytes = 10;

// Infinite for the exponent 0x7FFF, 0 for all-zero fields.
double ExtendedToDouble(const std::uint8_t* bytes) noexcept;
// Ten zero bytes for 0; exponent 0x7FFF with a zero mantissa for values
// too large or not finite.
void DoubleToExtended(double value, std::uint8_t* bytes) noexcept;
