#pragma once
// Tuning the reverb's 16 diffusion delays: from the current values mixed
// with random ones, each value walks in shrinking steps towards the length
// whose multiples coincide least with the other lengths; the result is
// sorted ascending.

#include <array>
#include <cstdint>

inline constexpr std::size_t kTunedDelayCount = 16;
using DelayValues = std::array<float, kTunedDelayCount>;
using DelayLengths = std::array<double, kTunedDelayCount>;

// How much the multiples of length x below 200 x coincide with those of
// every other length than entry k: 0.5 per coincidence, 0 halfway between.
double DelayOverlapCost(std::size_t k, double x, const DelayLengths& lengths);

// randomness a and strength b 0..1; roomSize the Room Size value.
DelayValues TuneDelays(float a, float b, float roomSize, const DelayValues& current, double sampleRate,
                       std::uint32_t seed);
