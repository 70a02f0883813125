#pragma once
// The random fractions of the timing, point and velocity adjustments: a
// 32-bit Mersenne Twister seeded with the dialog's stored seed, each
// fraction a uniform double in [0, 1) with 53 bits made of two successive
// outputs (the first one as the low part), so that recomputing with the
// same seed gives the same values on every platform.

#include <cstdint>
#include <random>

class TimingRandom {
 public:
  explicit TimingRandom(std::uint32_t seed) : engine_(seed) {}
  double NextFraction();

 private:
  std::mt19937 engine_;
};
