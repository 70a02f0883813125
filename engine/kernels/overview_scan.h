#pragma once
// The minimum and maximum of a run of samples as overview values (int16):
// float samples clamped to -1..1, times 32767, truncated toward zero (NaN
// counts as 0); int8 × 256; int16 as is; int24 and int32 their top 16 bits.

#include <cstdint>

struct OverviewRange {
  std::int16_t minimum = 0;
  std::int16_t maximum = 0;
};

// Scans frames >= 1 consecutive samples of one format.
using OverviewScan = OverviewRange (*)(const void* samples, std::int32_t frames);
