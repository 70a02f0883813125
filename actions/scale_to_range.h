#pragma once
#include <cstdint>

// Maps a value of 0..fromMax onto 0..toMax in unsigned 32-bit arithmetic:
// a * (c + 1) / (b + 1) when narrowing, else a * c / b. A range of one value
// (fromMax 0) maps to 0.
constexpr std::uint32_t ScaleToRange(std::uint32_t a, std::uint32_t fromMax, std::uint32_t toMax) noexcept {
  if (toMax < fromMax) return static_cast<std::uint32_t>((a * (toMax + 1u)) / (std::uint64_t{fromMax} + 1u));
  if (fromMax == 0) return 0;
  return a * toMax / fromMax;
}
