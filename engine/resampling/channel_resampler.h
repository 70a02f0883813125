#pragma once
// One channel's rate converter over float64 samples, fed in blocks.

#include <cstddef>
#include <cstdint>

#include "engine/resampling/resampler_quality.h"

struct soxr;

class ChannelResampler {
 public:
  ChannelResampler(double sourceRate, double newRate, const ResamplerQuality& quality) noexcept;
  ~ChannelResampler();
  ChannelResampler(const ChannelResampler&) = delete;
  ChannelResampler& operator=(const ChannelResampler&) = delete;

  bool Ready() const noexcept { return converter_ != nullptr; }
  // Consumes every one of the `count` input frames and gives the output
  // frames they complete (at most `capacity`, kept in `out`).
  std::size_t Convert(const double* in, std::size_t count, double* out, std::size_t capacity) noexcept;
  // Output frames a call with `count` input frames can give at most.
  std::size_t OutputCapacity(std::size_t count) const noexcept;

 private:
  soxr* converter_ = nullptr;
  double ratio_ = 1.0;
};
