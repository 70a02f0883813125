#pragma once
// The program's built-in metronome click: raw signed 16-bit little-endian
// mono samples at 44,100 Hz, without a header.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/streams/click_samples.h"

constexpr std::uint32_t kBuiltInClickResource = 601;
constexpr std::int32_t kBuiltInClickRate = 44100;

// The click at `rate`: the samples as they are at 44,100 Hz, else
// resampled; none when the bytes hold no sample.
SharedClickSamples BuiltInClickAtRate(const std::vector<std::uint8_t>& bytes, std::int32_t rate);

// The samples resampled by `ratio` (new rate / 44,100) at the 16-bit
// quality: exactly ceil(count × ratio) samples, the converter fed silence
// once the input is used up.
ClickSamples ResampleBuiltInClick(const std::int16_t* samples, std::size_t count, double ratio);
