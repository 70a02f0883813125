#pragma once
// The loops every kernel shares: walking the channels of a planar block and
// the per-sample bodies of the scalar kernels. The vector kernels plug their
// own per-channel runs into the same channel walks.

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/kernels/kernel_args.h"
#include "engine/kernels/sample_types.h"

namespace kernel_loops {

using namespace sample_types;

// Converts (or adds) `frames` consecutive samples of one channel.
using ChannelRun = void (*)(const std::uint8_t* source, std::uint8_t* destination, std::int32_t frames);

template <class Body>
inline void ForEachChannel(const KernelArgs& a, std::int32_t channels, Body body) {
  const auto* source = static_cast<const std::uint8_t*>(a.source);
  auto* destination = static_cast<std::uint8_t*>(a.destination);
  for (std::int32_t c = 0; c < channels; ++c) {
    body(source + std::size_t{a.sourceStride} * c, destination + std::size_t{a.destinationStride} * c);
  }
}

template <ChannelRun Run>
void PlanarKernel(const KernelArgs& a) {
  if (a.frames <= 0) return;
  ForEachChannel(a, a.channels, [&](const std::uint8_t* s, std::uint8_t* d) { Run(s, d, a.frames); });
}

// Same format: a byte copy per channel, or one copy when the channels lie
// back to back in both blocks.
template <std::int32_t Bytes>
void CopyKernel(const KernelArgs& a) {
  if (a.frames <= 0 || a.channels <= 0) return;
  const std::size_t channelBytes = std::size_t(a.frames) * Bytes;
  if (a.sourceStride == channelBytes && a.destinationStride == channelBytes) {
    std::memmove(a.destination, a.source, channelBytes * a.channels);
    return;
  }
  ForEachChannel(a, a.channels, [&](const std::uint8_t* s, std::uint8_t* d) { std::memmove(d, s, channelBytes); });
}

template <std::int32_t Bytes>
void CopyRun(const std::uint8_t* s, std::uint8_t* d, std::int32_t frames) {
  std::memmove(d, s, std::size_t(frames) * Bytes);
}

template <class S, class D>
void ConvertRun(const std::uint8_t* s, std::uint8_t* d, std::int32_t frames) {
  for (std::int32_t j = 0; j < frames; ++j) {
    D::Store(d + std::size_t(j) * D::kBytes, Convert<S, D>(S::Load(s + std::size_t(j) * S::kBytes)));
  }
}

// d + s for one sample; integer destinations saturate.
template <class S, class D>
inline typename D::Value AddSample(typename D::Value d, typename S::Value s) noexcept {
  if constexpr (kIsFloat<D>) {
    return d + Convert<S, D>(s);
  } else if constexpr (kIsFloat<S>) {
    return SaturateTruncate<D>(double(d) + double(s) * PowerOfTwo<double>(D::kBits - 1), d);
  } else {
    return Saturate<D>(std::int64_t{d} + ShiftToWidth<S, D>(s));
  }
}

template <class S, class D>
void AddRun(const std::uint8_t* s, std::uint8_t* d, std::int32_t frames) {
  for (std::int32_t j = 0; j < frames; ++j) {
    std::uint8_t* dp = d + std::size_t(j) * D::kBytes;
    D::Store(dp, AddSample<S, D>(D::Load(dp), S::Load(s + std::size_t(j) * S::kBytes)));
  }
}

// A source sample times a gain, in the destination's float precision (the
// product of a float32 source is taken in float).
template <class S, class D>
inline typename D::Value GainProduct(typename S::Value s, float g) noexcept {
  using F = typename D::Value;
  if constexpr (S::kFormat == kFloat32) {
    return static_cast<F>(s * g);
  } else {
    return Convert<S, D>(s) * static_cast<F>(g);
  }
}

// d (+)= s × g for one sample; integer destinations (add only) saturate.
template <class S, class D, std::int32_t Mode>
inline typename D::Value GainSample(typename D::Value d, typename S::Value s, float g) noexcept {
  if constexpr (kIsFloat<D>) {
    const auto p = GainProduct<S, D>(s, g);
    return Mode == 0 ? p : d + p;
  } else if constexpr (kIsFloat<S>) {
    return SaturateTruncate<D>(double(d) + double(s) * PowerOfTwo<double>(D::kBits - 1) * double(g), d);
  } else {
    return SaturateTruncate<D>(double(d) + double(ShiftToWidth<S, D>(s)) * double(g), d);
  }
}

// Where the gain of frame j comes from. Each holds its own copy of what it
// reads, taken from the arguments once per kernel: the loops store through
// byte pointers, which may alias anything, so values read through the
// argument record would be reloaded every frame and keep the loops scalar.
struct ConstantGain {
  explicit ConstantGain(const KernelArgs& a) noexcept : gain(a.gain) {}
  float At(std::int32_t) const noexcept { return gain; }
  float gain;
};
struct FrameGain {
  explicit FrameGain(const KernelArgs& a) noexcept : gains(a.gains) {}
  float At(std::int32_t j) const noexcept { return gains[j]; }
  const float* gains;
};
struct ScaledFrameGain {
  explicit ScaledFrameGain(const KernelArgs& a) noexcept : gains(a.gains), gain(a.gain) {}
  float At(std::int32_t j) const noexcept { return gains[j] * gain; }
  const float* gains;
  float gain;
};

// The gain and pan loops write a destination that no source, gain or pan
// array overlaps (a mix never goes into its own source), which lets the
// compiler vectorise them without checking.
template <class S, class D, std::int32_t Mode, class Gain>
void GainRun(const std::uint8_t* s, std::uint8_t* __restrict d, std::int32_t frames, const Gain gain) noexcept {
  for (std::int32_t j = 0; j < frames; ++j) {
    std::uint8_t* dp = d + std::size_t(j) * D::kBytes;
    const auto old = Mode == 0 ? typename D::Value{} : D::Load(dp);
    D::Store(dp, GainSample<S, D, Mode>(old, S::Load(s + std::size_t(j) * S::kBytes), gain.At(j)));
  }
}

template <class S, class D, std::int32_t Mode, class Gain, bool OneChannel = false>
void GainKernel(const KernelArgs& a) {
  const std::int32_t frames = a.frames;
  if (frames <= 0) return;
  const Gain gain(a);
  ForEachChannel(a, OneChannel ? 1 : a.channels,
                 [=](const std::uint8_t* s, std::uint8_t* d) { GainRun<S, D, Mode>(s, d, frames, gain); });
}

enum class Side { Left, Right };

// d (+)= one side of a stereo pan at pan p and volume v: the side stays at
// the volume until the pan moves toward the other side, then falls
// linearly to 0 at the far end.
template <class S, class D, std::int32_t Mode, Side SideOf>
inline typename D::Value StereoPanSample(typename D::Value d, typename S::Value s, float p,
                                         typename D::Value v) noexcept {
  using F = typename D::Value;
  const float w = SideOf == Side::Left ? 2.0f * (1.0f - p) : 2.0f * p;
  const F x = Convert<S, D>(s);
  const F value = w >= 1.0f ? v * x : static_cast<F>(w) * v * x;
  return Mode == 0 ? value : d + value;
}

template <class S, class D, std::int32_t Mode, Side SideOf, class Volume>
void StereoPanRun(const std::uint8_t* s, std::uint8_t* __restrict d, std::int32_t frames, const float* pans,
                  const Volume volume) noexcept {
  using F = typename D::Value;
  for (std::int32_t j = 0; j < frames; ++j) {
    std::uint8_t* dp = d + std::size_t(j) * D::kBytes;
    const auto old = Mode == 0 ? F{} : D::Load(dp);
    D::Store(dp, StereoPanSample<S, D, Mode, SideOf>(old, S::Load(s + std::size_t(j) * S::kBytes), pans[j],
                                                      F(volume.At(j))));
  }
}

// One channel, per-frame pan.
template <class S, class D, std::int32_t Mode, Side SideOf, class Volume>
void StereoPanKernel(const KernelArgs& a) {
  const std::int32_t frames = a.frames;
  if (frames <= 0) return;
  StereoPanRun<S, D, Mode, SideOf>(static_cast<const std::uint8_t*>(a.source), static_cast<std::uint8_t*>(a.destination),
                                   frames, a.pans, Volume(a));
}

// d += one mono channel into one side through the pan law with coefficient
// law, at pan p and volume v: the side gain is 0 at h = 0, the centre gain
// at h = 0.5 and 1 at h = 1.
template <class S, class D, Side SideOf>
inline typename D::Value MonoPanLawSample(typename D::Value d, typename S::Value s, float p, typename D::Value v,
                                          typename D::Value law) noexcept {
  using F = typename D::Value;
  const F h = SideOf == Side::Left ? F(1) - F(p) : F(p);
  const F x = Convert<S, D>(s);
  return d + (F(1) - law + law * h) * h * v * x;
}

template <class S, class D, Side SideOf, class Volume>
void MonoPanLawRun(const std::uint8_t* s, std::uint8_t* __restrict d, std::int32_t frames, const float* pans,
                   const Volume volume, const typename D::Value law) noexcept {
  using F = typename D::Value;
  for (std::int32_t j = 0; j < frames; ++j) {
    std::uint8_t* dp = d + std::size_t(j) * D::kBytes;
    D::Store(dp, MonoPanLawSample<S, D, SideOf>(D::Load(dp), S::Load(s + std::size_t(j) * S::kBytes), pans[j],
                                                 F(volume.At(j)), law));
  }
}

// One mono channel into one side through the pan law; always adds.
template <class S, class D, Side SideOf, class Volume>
void MonoPanLawKernel(const KernelArgs& a) {
  const std::int32_t frames = a.frames;
  if (frames <= 0) return;
  MonoPanLawRun<S, D, SideOf>(static_cast<const std::uint8_t*>(a.source), static_cast<std::uint8_t*>(a.destination),
                              frames, a.pans, Volume(a), typename D::Value(a.panLaw));
}

// Whether the planar file conversion from S to D reduces the result to the
// destination's valid bits.
template <class S, class D>
inline constexpr bool kReducesToValidBits =
    kIsFloat<S> ? (D::kFormat == kInt8 || D::kFormat == kInt16 || D::kFormat == kInt32)
                : ((S::kFormat == kInt16 && D::kFormat == kInt16) ||
                   (S::kFormat == kInt32 && (D::kFormat == kInt16 || D::kFormat == kInt32)));

// Clears the low bits below the valid bits of every sample of a channel.
template <class D>
void ClearLowBits(std::uint8_t* d, std::int32_t frames, std::int32_t validBits) {
  const auto mask = static_cast<std::int32_t>(~0u << (D::kBits - validBits));
  for (std::int32_t j = 0; j < frames; ++j) {
    std::uint8_t* dp = d + std::size_t(j) * D::kBytes;
    D::Store(dp, D::Load(dp) & mask);
  }
}

// Planar conversion; integer results narrowed to the destination's valid
// bits where that applies.
template <class S, class D, ChannelRun Run>
void FilePlanarKernel(const KernelArgs& a) {
  PlanarKernel<Run>(a);
  if constexpr (kReducesToValidBits<S, D>) {
    const std::int32_t valid = a.destinationExtra;
    if (valid <= 0 || valid >= D::kBits || a.frames <= 0) return;
    if constexpr (!kIsFloat<S>) {
      const std::int32_t sourceValid = a.sourceExtra > 0 ? a.sourceExtra : S::kBits;
      if (valid >= sourceValid) return;
    }
    ForEachChannel(a, a.channels, [&](const std::uint8_t*, std::uint8_t* d) { ClearLowBits<D>(d, a.frames, valid); });
  }
}

// One channel between steps known at compile time (in samples), so that
// the loop's addressing is fixed.
template <class S, class D, std::size_t SourceStep, std::size_t DestinationStep>
void FixedStepRun(const std::uint8_t* s, std::uint8_t* d, std::int32_t frames) {
  for (std::int32_t j = 0; j < frames; ++j) {
    D::Store(d + std::size_t(j) * DestinationStep * D::kBytes,
             Convert<S, D>(S::Load(s + std::size_t(j) * SourceStep * S::kBytes)));
  }
}

// One channel between any two steps (in samples).
template <class S, class D>
void AnyStepRun(const std::uint8_t* s, std::uint8_t* d, std::int32_t frames, std::size_t sourceStep,
                std::size_t destinationStep) {
  for (std::int32_t j = 0; j < frames; ++j) {
    D::Store(d + std::size_t(j) * destinationStep * D::kBytes,
             Convert<S, D>(S::Load(s + std::size_t(j) * sourceStep * S::kBytes)));
  }
}

// The largest interleaved step with a loop of its own: eight channels.
inline constexpr std::size_t kLargestFixedStep = 8;

// The loops for a step of 2..8 on one side and 1 on the other, by step.
template <class S, class D, bool Gathering, std::size_t... Steps>
constexpr auto FixedStepRuns(std::index_sequence<Steps...>) {
  if constexpr (Gathering) {
    return std::array<ChannelRun, sizeof...(Steps)>{&FixedStepRun<S, D, Steps + 2, 1>...};
  } else {
    return std::array<ChannelRun, sizeof...(Steps)>{&FixedStepRun<S, D, 1, Steps + 2>...};
  }
}

// Conversion between interleaved (step > 1) or planar (step 1) data.
// Consecutive samples on both sides go through `Run`, the planar loop;
// gathering one channel out of up to eight interleaved ones, or spreading
// one into them, through a loop made for that step.
template <class S, class D, ChannelRun Run>
void FileStridedKernel(const KernelArgs& a) {
  if (a.frames <= 0) return;
  const std::size_t sourceStep = std::size_t(a.sourceExtra > 1 ? a.sourceExtra : 1);
  const std::size_t destinationStep = std::size_t(a.destinationExtra > 1 ? a.destinationExtra : 1);
  static constexpr auto gathers = FixedStepRuns<S, D, true>(std::make_index_sequence<kLargestFixedStep - 1>{});
  static constexpr auto spreads = FixedStepRuns<S, D, false>(std::make_index_sequence<kLargestFixedStep - 1>{});
  ChannelRun run = nullptr;
  if (sourceStep == 1 && destinationStep == 1) {
    run = Run;
  } else if (destinationStep == 1 && sourceStep <= kLargestFixedStep) {
    run = gathers[sourceStep - 2];
  } else if (sourceStep == 1 && destinationStep <= kLargestFixedStep) {
    run = spreads[destinationStep - 2];
  }
  const auto* source = static_cast<const std::uint8_t*>(a.source);
  auto* destination = static_cast<std::uint8_t*>(a.destination);
  for (std::int32_t c = 0; c < a.channels; ++c) {
    const std::uint8_t* s = source + (a.sourceExtra > 1 ? std::size_t(c) * S::kBytes : std::size_t(c) * a.sourceStride);
    std::uint8_t* d =
        destination + (a.destinationExtra > 1 ? std::size_t(c) * D::kBytes : std::size_t(c) * a.destinationStride);
    if (run != nullptr) {
      run(s, d, a.frames);
    } else {
      AnyStepRun<S, D>(s, d, a.frames, sourceStep, destinationStep);
    }
  }
}

// The overview value of a sample.
template <class S>
inline std::int32_t OverviewValue(typename S::Value x) noexcept {
  if constexpr (kIsFloat<S>) {
    using F = typename S::Value;
    if (!(x == x)) return 0;
    const F clamped = x < F(-1) ? F(-1) : (x > F(1) ? F(1) : x);
    return static_cast<std::int32_t>(clamped * F(32767));
  } else if constexpr (S::kBits <= 16) {
    return x * (1 << (16 - S::kBits));
  } else {
    return x >> (S::kBits - 16);
  }
}

template <class S>
OverviewRange ScalarOverviewScan(const void* samples, std::int32_t frames) {
  const auto* p = static_cast<const std::uint8_t*>(samples);
  std::int32_t lo = OverviewValue<S>(S::Load(p));
  std::int32_t hi = lo;
  for (std::int32_t j = 1; j < frames; ++j) {
    const std::int32_t v = OverviewValue<S>(S::Load(p + std::size_t(j) * S::kBytes));
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  return {static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi)};
}

}  // namespace kernel_loops
