#include "engine/kernels/avx2_mix_kernels.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/kernels/kernel_loops.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARVIK_AVX2_MIX_KERNELS 1
#include <immintrin.h>
#endif

#if defined(TARVIK_AVX2_MIX_KERNELS)

namespace {

using namespace kernel_loops;
using Bytes = std::uint8_t;

// As in the other AVX2 kernels: every function that touches a 256-bit
// register carries the attribute, and the loops keep their values in
// registers (GCC on Windows does not align the stack for them).
#define TARVIK_AVX2 __attribute__((target("avx2")))

// Eight gains for frames j to j + 7, the same values as At(j) and on.
template <class Gain>
TARVIK_AVX2 inline __attribute__((always_inline)) __m256 EightGains(const Gain& gain, std::int32_t j) {
  if constexpr (std::is_same_v<Gain, ConstantGain>) {
    return _mm256_set1_ps(gain.gain);
  } else if constexpr (std::is_same_v<Gain, FrameGain>) {
    return _mm256_loadu_ps(gain.gains + j);
  } else {
    return _mm256_mul_ps(_mm256_loadu_ps(gain.gains + j), _mm256_set1_ps(gain.gain));
  }
}

// Eight source samples as floats: sixteen-bit ones made floats exactly and
// scaled by 2^-15 (exact), the same bits as the scalar conversion.
template <class S>
TARVIK_AVX2 inline __attribute__((always_inline)) __m256 EightSamples(const Bytes* s, std::int32_t j) {
  if constexpr (S::kFormat == kInt16) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * std::size_t(j)));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(eight)), _mm256_set1_ps(1.0f / 32768.0f));
  } else {
    return _mm256_loadu_ps(reinterpret_cast<const float*>(s + 4 * std::size_t(j)));
  }
}

// The running peak of the samples a run writes, as the meter's peak loop
// takes it: the sample is the first operand of each maximum, so that a NaN
// leaves the peak as it was.
TARVIK_AVX2 inline __attribute__((always_inline)) __m256 LargerMagnitudes(__m256 p, __m256 peak) {
  return _mm256_max_ps(_mm256_and_ps(p, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff))), peak);
}
TARVIK_AVX2 inline __attribute__((always_inline)) float LargestLane(__m256 peak, float other) {
  const __m128 half = _mm_max_ps(_mm256_castps256_ps128(peak), _mm256_extractf128_ps(peak, 1));
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, half);
  return std::max(std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3])), other);
}

// Stores eight products at out, or adds them there; returns the running
// peak, with the products' magnitudes taken in where `Peak`.
template <std::int32_t Mode, bool Peak>
TARVIK_AVX2 inline __attribute__((always_inline)) __m256 PutEight(float* out, __m256 p, __m256 peak) {
  if constexpr (Peak) peak = LargerMagnitudes(p, peak);
  if constexpr (Mode == kKernelModeAdd) p = _mm256_add_ps(_mm256_loadu_ps(out), p);
  _mm256_storeu_ps(out, p);
  return peak;
}

// d (+)= eight sixteen-bit samples from frame j times `scaled` (the gain
// times 2^-15), as PutEight.
template <std::int32_t Mode, bool Peak>
TARVIK_AVX2 inline __attribute__((always_inline)) __m256 ScaledEight(const Bytes* s, Bytes* d, std::int32_t j,
                                                                    __m256 scaled, __m256 peak) {
  const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * std::size_t(j)));
  const __m256 p = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(eight)), scaled);
  return PutEight<Mode, Peak>(reinterpret_cast<float*>(d + 4 * std::size_t(j)), p, peak);
}

// d (+)= s × g into float samples, the product taken in float as the scalar
// kernel does; the last frames go through the scalar body. With `Peak`,
// returns the largest magnitude of the products (what a replacing run
// writes).
template <class S, std::int32_t Mode, class Gain, bool Peak = false>
TARVIK_AVX2 float GainRun(const Bytes* s, Bytes* __restrict d, std::int32_t frames, const Gain gain) {
  __m256 peak = _mm256_setzero_ps();
  float tailPeak = 0.0f;
  std::int32_t j = 0;
  if constexpr (S::kFormat == kInt16 && std::is_same_v<Gain, ConstantGain>) {
    // (s × 2^-15) × g and s × (g × 2^-15) round once each to the same
    // float, while g × 2^-15 is exact: a normal gain not too close to the
    // smallest. One multiplication a sample fewer.
    const float g = gain.gain;
    if (g == 0.0f || !(std::fabs(g) < 0x1p-100f)) {
      const __m256 scaled = _mm256_set1_ps(g * 0x1p-15f);
      // Two running peaks, so that each maximum waits on the one two steps
      // before it.
      __m256 other = _mm256_setzero_ps();
      for (; j + 16 <= frames; j += 16) {
        peak = ScaledEight<Mode, Peak>(s, d, j, scaled, peak);
        other = ScaledEight<Mode, Peak>(s, d, j + 8, scaled, other);
      }
      for (; j + 8 <= frames; j += 8) peak = ScaledEight<Mode, Peak>(s, d, j, scaled, peak);
      if constexpr (Peak) peak = _mm256_max_ps(other, peak);
    }
  }
  for (; j + 8 <= frames; j += 8) {
    const __m256 p = _mm256_mul_ps(EightSamples<S>(s, j), EightGains(gain, j));
    peak = PutEight<Mode, Peak>(reinterpret_cast<float*>(d + 4 * std::size_t(j)), p, peak);
  }
  for (; j < frames; ++j) {
    Bytes* dp = d + 4 * std::size_t(j);
    const float p = GainProduct<S, Float32>(S::Load(s + S::kBytes * std::size_t(j)), gain.At(j));
    Float32::Store(dp, Mode == kKernelModeReplace ? p : Float32::Load(dp) + p);
    if constexpr (Peak) tailPeak = std::max(tailPeak, std::fabs(p));
  }
  if constexpr (Peak) return LargestLane(peak, tailPeak);
  return 0.0f;
}

// d += s into float samples, thirty-two frames a step while they last.
template <class S>
TARVIK_AVX2 void AddRunOf(const Bytes* s, Bytes* d, std::int32_t frames) {
  std::int32_t j = 0;
  for (; j + 32 <= frames; j += 32) {
    float* out = reinterpret_cast<float*>(d + 4 * std::size_t(j));
    const __m256 a = _mm256_add_ps(_mm256_loadu_ps(out), EightSamples<S>(s, j));
    const __m256 b = _mm256_add_ps(_mm256_loadu_ps(out + 8), EightSamples<S>(s, j + 8));
    const __m256 c = _mm256_add_ps(_mm256_loadu_ps(out + 16), EightSamples<S>(s, j + 16));
    const __m256 e = _mm256_add_ps(_mm256_loadu_ps(out + 24), EightSamples<S>(s, j + 24));
    _mm256_storeu_ps(out, a);
    _mm256_storeu_ps(out + 8, b);
    _mm256_storeu_ps(out + 16, c);
    _mm256_storeu_ps(out + 24, e);
  }
  for (; j + 8 <= frames; j += 8) {
    float* out = reinterpret_cast<float*>(d + 4 * std::size_t(j));
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), EightSamples<S>(s, j)));
  }
  AddRun<S, Float32>(s + S::kBytes * std::size_t(j), d + 4 * std::size_t(j), frames - j);
}

template <class S, std::int32_t Mode, class Gain, bool OneChannel = false>
void GainKernelOf(const KernelArgs& a) {
  const std::int32_t frames = a.frames;
  if (frames <= 0) return;
  const Gain gain(a);
  const std::int32_t channels = OneChannel ? 1 : a.channels;
  if (float* const peaks = a.peaks) {
    std::int32_t c = 0;
    ForEachChannel(a, channels, [&](const Bytes* s, Bytes* d) {
      peaks[c] = std::max(peaks[c], GainRun<S, Mode, Gain, true>(s, d, frames, gain));
      ++c;
    });
    return;
  }
  ForEachChannel(a, channels, [=](const Bytes* s, Bytes* d) { GainRun<S, Mode>(s, d, frames, gain); });
}

template <class S, std::int32_t Mode>
void InstallGainKernels(SampleConverterTable& t) {
  const std::int32_t index = KernelIndex(Mode, S::kFormat, kFloat32);
  t.GainKernels[index] = &GainKernelOf<S, Mode, ConstantGain>;
  t.GainRampKernels[index] = &GainKernelOf<S, Mode, FrameGain>;
  t.ScaledGainRampKernels[index] = &GainKernelOf<S, Mode, ScaledFrameGain, true>;
  t.GainKernelsTakePeaks[index] = 1;
}

// One channel of a stereo source into its side at per-frame pans, as
// StereoPanSample: the side's weight w = 2(1 - p) (left) or 2p (right), the
// product v × x where w reaches 1, else (w × v) × x, each rounded as the
// scalar kernel rounds it; the last frames go through the scalar body. With
// `Peak`, returns the largest magnitude of the products, as GainRun does.
template <class S, std::int32_t Mode, Side SideOf, class Volume, bool Peak>
TARVIK_AVX2 float StereoPanRunAvx2(const Bytes* s, Bytes* __restrict d, std::int32_t frames, const float* pans,
                                   const Volume volume) {
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 two = _mm256_set1_ps(2.0f);
  __m256 peak = _mm256_setzero_ps();
  float tailPeak = 0.0f;
  std::int32_t j = 0;
  for (; j + 8 <= frames; j += 8) {
    const __m256 p = _mm256_loadu_ps(pans + j);
    const __m256 w = _mm256_mul_ps(two, SideOf == Side::Left ? _mm256_sub_ps(one, p) : p);
    const __m256 v = EightGains(volume, j);
    const __m256 x = EightSamples<S>(s, j);
    const __m256 full = _mm256_mul_ps(v, x);
    const __m256 weighted = _mm256_mul_ps(_mm256_mul_ps(w, v), x);
    const __m256 value = _mm256_blendv_ps(weighted, full, _mm256_cmp_ps(w, one, _CMP_GE_OQ));
    peak = PutEight<Mode, Peak>(reinterpret_cast<float*>(d + 4 * std::size_t(j)), value, peak);
  }
  for (; j < frames; ++j) {
    Bytes* dp = d + 4 * std::size_t(j);
    const float product = StereoPanSample<S, Float32, kKernelModeReplace, SideOf>(
        0.0f, S::Load(s + S::kBytes * std::size_t(j)), pans[j], volume.At(j));
    Float32::Store(dp, Mode == kKernelModeReplace ? product : Float32::Load(dp) + product);
    if constexpr (Peak) tailPeak = std::max(tailPeak, std::fabs(product));
  }
  if constexpr (Peak) return LargestLane(peak, tailPeak);
  return 0.0f;
}

// The pan kernels take their products' peaks where asked, as the gain
// kernels do (the scalar ones leave them be, and the meter reads the block).
template <class S, std::int32_t Mode, Side SideOf, class Volume>
void StereoPanKernelOf(const KernelArgs& a) {
  if (a.frames <= 0) return;
  const auto* s = static_cast<const Bytes*>(a.source);
  auto* d = static_cast<Bytes*>(a.destination);
  if (float* const peaks = a.peaks) {
    peaks[0] = std::max(peaks[0], StereoPanRunAvx2<S, Mode, SideOf, Volume, true>(s, d, a.frames, a.pans, Volume(a)));
    return;
  }
  StereoPanRunAvx2<S, Mode, SideOf, Volume, false>(s, d, a.frames, a.pans, Volume(a));
}

template <class S, std::int32_t Mode>
void InstallStereoPanKernels(SampleConverterTable& t) {
  const std::int32_t index = KernelIndex(Mode, S::kFormat, kFloat32);
  t.StereoPanLeftKernels[index] = &StereoPanKernelOf<S, Mode, Side::Left, FrameGain>;
  t.StereoPanRightKernels[index] = &StereoPanKernelOf<S, Mode, Side::Right, FrameGain>;
  t.StereoPanLeftConstKernels[index] = &StereoPanKernelOf<S, Mode, Side::Left, ConstantGain>;
  t.StereoPanRightConstKernels[index] = &StereoPanKernelOf<S, Mode, Side::Right, ConstantGain>;
}

template <class S>
void InstallSourceKernels(SampleConverterTable& t) {
  InstallStereoPanKernels<S, kKernelModeReplace>(t);
  InstallStereoPanKernels<S, kKernelModeAdd>(t);
  InstallGainKernels<S, kKernelModeReplace>(t);
  InstallGainKernels<S, kKernelModeAdd>(t);
  t.PlainKernels[KernelIndex(kKernelModeAdd, S::kFormat, kFloat32)] = &PlanarKernel<&AddRunOf<S>>;
}

}  // namespace

void InstallAvx2MixKernels(SampleConverterTable& t) noexcept {
  InstallSourceKernels<Int16>(t);
  InstallSourceKernels<Float32>(t);
}

#else

void InstallAvx2MixKernels(SampleConverterTable&) noexcept {}

#endif
