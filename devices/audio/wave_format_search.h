#pragma once
// The search through the wave formats a device is offered, best first:
// 32-, 24- and 16-bit integer in the extensible format, then plain 16-bit
// PCM.

#include <cstdint>

#include "devices/audio/wave_driver.h"

// A fresh format (tag none) with the channels and rate, before the search.
WaveFormat FreshWaveFormat(std::int32_t channels, std::int32_t rate) noexcept;

// Steps the format to the next one of the search; false when the search
// has ended (the format is then left as it was).
bool NextWaveFormat(WaveFormat& format) noexcept;

// The sample format of device buffers with this many bits per sample:
// int32, int24 (three bytes) or int16.
std::int32_t SampleFormatForBits(std::int32_t bits) noexcept;

// Steps through the search until `accept` takes a format; false when none
// was accepted. `format` then holds the accepted one.
template <class Accept>
bool SearchWaveFormat(WaveFormat& format, Accept&& accept) {
  while (NextWaveFormat(format)) {
    if (accept(format)) return true;
  }
  return false;
}
