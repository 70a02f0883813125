/*
 * Chooses the stop-band attenuation by sample format and leaves the other quality fields at their
 * defaults.
 */
#include "engine/resampling/resampler_quality.h"

#include "engine/kernels/sample_format.h"

ResamplerQuality QualityForFormat(std::int32_t format) noexcept {
  ResamplerQuality quality;
  switch (format) {
    case kFloat64:
    case kInt32:
      // At about 6.02 dB a bit this is some 34.4 bits, which PrecisionBits clamps to 33.
      quality.stopBandDecibels = 206.91;
      break;
    case kFloat32:
    case kInt24:
      quality.stopBandDecibels = 180.15;
      break;
    default:
      quality.stopBandDecibels = 136.45;
      break;
  }
  return quality;
}
