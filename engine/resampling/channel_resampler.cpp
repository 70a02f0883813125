#include "engine/resampling/channel_resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace {

// The converter's precision in bits for a stop-band attenuation: 6.02 dB a
// bit, within the 15..33 bits it offers (33 bits, 198.7 dB, is its best).
double PrecisionBits(double stopBandDecibels) noexcept {
  return std::clamp(stopBandDecibels / (20.0 * std::log10(2.0)), 15.0, 33.0);
}

}  // namespace

ChannelResampler::ChannelResampler(double sourceRate, double newRate, const ResamplerQuality& quality) noexcept {
  if (!(sourceRate > 0.0) || !(newRate > 0.0)) return;
  ratio_ = newRate / sourceRate;
  soxr_quality_spec_t spec = soxr_quality_spec(SOXR_VHQ, SOXR_LINEAR_PHASE);
  spec.precision = PrecisionBits(quality.stopBandDecibels);
  spec.passband_end = 1.0 - quality.transitionPercent / 100.0;
  spec.stopband_begin = 1.0;
  spec.flags |= SOXR_DOUBLE_PRECISION;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  converter_ = soxr_create(sourceRate, newRate, 1, &error, &io, &spec, &runtime);
  if (error != nullptr) {
    soxr_delete(converter_);
    converter_ = nullptr;
  }
}

ChannelResampler::~ChannelResampler() { soxr_delete(converter_); }

std::size_t ChannelResampler::OutputCapacity(std::size_t count) const noexcept {
  // What the converter keeps back from earlier calls can come out with a
  // later one: room for twice the block's share and a block more.
  return std::size_t(std::ceil(double(count) * ratio_ * 2.0)) + 1024;
}

std::size_t ChannelResampler::Convert(const double* in, std::size_t count, double* out,
                                      std::size_t capacity) noexcept {
  if (converter_ == nullptr) return 0;
  std::size_t produced = 0;
  while (count > 0 && produced < capacity) {
    std::size_t consumed = 0;
    std::size_t given = 0;
    if (soxr_process(converter_, in, count, &consumed, out + produced, capacity - produced, &given) != nullptr) break;
    produced += given;
    in += consumed;
    count -= consumed;
    if (consumed == 0 && given == 0) break;
  }
  return produced;
}
