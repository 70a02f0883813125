#pragma once
// How well sounds of each sample format are converted between rates.

#include <cstdint>

struct ResamplerQuality {
  double stopBandDecibels = 0.0;  // attenuation of everything above the pass band
  double transitionPercent = 2.0;  // of the band up to the lower Nyquist frequency
  std::int32_t maxInputFrames = 1024;  // per converter call
};

// 206.91 dB for float64 and int32, 180.15 dB for float32 and int24,
// 136.45 dB for int8 and int16 (and anything else).
ResamplerQuality QualityForFormat(std::int32_t format) noexcept;
