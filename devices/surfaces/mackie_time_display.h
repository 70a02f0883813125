#pragma once
// The ten digits of the time display, left to right, as the characters
// sent to the device (digits and spaces).

#include <array>
#include <cstdint>

using TimeDigits = std::array<char, 10>;

struct BarBeat {
  std::int64_t bar = 1;
  std::int64_t beat = 1;
  std::int64_t hundredths = 0;  // of a beat
};

// The bar, beat and hundredths of a beat at `position` (ticks) within a
// time-signature segment that starts at `start` with bar `startBar`, bars
// of `barTicks` and beats of a 1/`unit` note (a whole note is 65536 ticks).
BarBeat BarBeatAt(std::int64_t position, std::int64_t start, std::int64_t startBar, std::int64_t barTicks,
                  std::int32_t unit) noexcept;

// Bar in digits 1-3 and beat in 4-5 (leading zeros as spaces), hundredths
// in 9-10.
TimeDigits BeatsDigits(const BarBeat& at) noexcept;
// Hours in digits 2-3 (only when not 0), minutes in 4-5, seconds in 6-7,
// hundredths of a second in 9-10.
TimeDigits ClockDigits(std::int64_t hundredthsOfSecond) noexcept;
