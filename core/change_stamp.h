#pragma once
#include <cstdint>

// Change counters throughout the program advance as (n + 1) | 1: after the
// first change the value is odd and never returns to 0, so "odd" means
// "something changed since the counter started".
constexpr std::uint32_t NextChangeStamp(std::uint32_t value) noexcept {
  return (value + 1u) | 1u;
}
