#pragma once
// What the two-digit assignment display shows of the processor load.

#include <cstdint>

// The processor load the assignment display shows, in percent: the load,
// or while a peak is younger than 3 s the larger of the load and the peak
// (the peak itself for its first second, then falling linearly to 0).
int DisplayedLoadPercent(double load, double peak, std::uint32_t peakAgeMs) noexcept;
