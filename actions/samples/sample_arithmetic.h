#pragma once
// The per-sample arithmetic of the sample processing actions for each
// storage format: a channel's samples are float32, float64, int8, int16 or
// int32, the integer ones with a bit depth whose lower bits stay clear.

#include <bit>
#include <cstdint>

#include "engine/kernels/sample_format.h"

namespace sample_arithmetic {

// Calls f with a value of the sample type of the format.
template <class F>
void WithSampleType(std::int32_t format, F&& f) {
  switch (format) {
    case kFloat32: f(float{}); break;
    case kFloat64: f(double{}); break;
    case kInt8: f(std::int8_t{}); break;
    case kInt16: f(std::int16_t{}); break;
    case kInt32: f(std::int32_t{}); break;
    default: break;
  }
}

// The bits of a `container`-bit sample that a depth of `bits` uses.
constexpr std::int32_t DepthMask(std::int32_t container, std::int32_t bits) noexcept {
  const std::int32_t unused = bits <= 0 || bits >= container ? 0 : container - bits;
  return std::int32_t(std::uint32_t(0xFFFFFFFFu) << unused);
}

// The loudest values of a range: both start at 0; a value above the maximum
// raises it, otherwise one below the minimum lowers it.
struct Extremes {
  double maximum = 0.0;
  double minimum = 0.0;
  void Take(double value) noexcept {
    if (value > maximum) maximum = value;
    else if (value < minimum) minimum = value;
  }
};

// True when the loudest sample already sits at full scale, or all are 0.
bool NothingToNormalize(std::int32_t format, std::int32_t bits, const Extremes& extremes) noexcept;

// Scales a range so that its loudest sample lands on full scale of its sign.
class Normalizer {
 public:
  Normalizer(std::int32_t bits, const Extremes& extremes) noexcept;
  float operator()(float sample) const noexcept;
  double operator()(double sample) const noexcept;
  std::int8_t operator()(std::int8_t sample) const noexcept;
  std::int16_t operator()(std::int16_t sample) const noexcept;
  std::int32_t operator()(std::int32_t sample) const noexcept;

 private:
  bool positive_;  // the positive peak rules
  double maximum_;
  double minimum_;
  std::int32_t bits_;
};

// Fade gains of frame k of n.
inline double FadeInGain(std::int64_t k, std::int64_t n) noexcept {
  const double rest = double(n - k) / double(n);
  return 1.0 - rest * rest;
}
inline double FadeOutGain(std::int64_t k, std::int64_t n) noexcept {
  const double done = double(k) / double(n);
  return 1.0 - done * done;
}

// A sample times a gain, truncated to the depth.
inline float Gain(float sample, double gain, std::int32_t) noexcept { return float(gain * sample); }
inline double Gain(double sample, double gain, std::int32_t) noexcept { return gain * sample; }
inline std::int8_t Gain(std::int8_t sample, double gain, std::int32_t) noexcept {
  return std::int8_t(gain * sample);
}
inline std::int16_t Gain(std::int16_t sample, double gain, std::int32_t bits) noexcept {
  return std::int16_t(std::int32_t(gain * sample) & DepthMask(16, bits));
}
inline std::int32_t Gain(std::int32_t sample, double gain, std::int32_t bits) noexcept {
  return std::int32_t(std::int64_t(gain * sample) & DepthMask(32, bits));
}

// The sample with its sign changed; the most negative value becomes the
// top value of the depth.
inline float Invert(float sample, std::int32_t) noexcept {
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(sample) ^ 0x80000000u);
}
inline double Invert(double sample, std::int32_t) noexcept { return -sample; }
inline std::int8_t Invert(std::int8_t sample, std::int32_t) noexcept {
  return sample == -128 ? std::int8_t(127) : std::int8_t(-sample);
}
inline std::int16_t Invert(std::int16_t sample, std::int32_t bits) noexcept {
  return sample == -32768 ? std::int16_t(DepthMask(16, bits) & 0x7FFF) : std::int16_t(-sample);
}
inline std::int32_t Invert(std::int32_t sample, std::int32_t bits) noexcept {
  return sample == INT32_MIN ? (DepthMask(32, bits) & INT32_MAX) : -sample;
}

}  // namespace sample_arithmetic
