#include "engine/kernels/avx2_mix_kernels.h"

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

// d (+)= s × 2^-15 × g: the sample made a float exactly, the product taken
// in float, as the scalar kernel does.
template <std::int32_t Mode, class Gain>
TARVIK_AVX2 void Int16GainRun(const Bytes* s, Bytes* __restrict d, std::int32_t frames, const Gain gain) {
  const __m256 scale = _mm256_set1_ps(1.0f / 32768.0f);
  std::int32_t j = 0;
  for (; j + 8 <= frames; j += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * std::size_t(j)));
    const __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(eight)), scale);
    __m256 p = _mm256_mul_ps(x, EightGains(gain, j));
    float* out = reinterpret_cast<float*>(d + 4 * std::size_t(j));
    if constexpr (Mode == kKernelModeAdd) p = _mm256_add_ps(_mm256_loadu_ps(out), p);
    _mm256_storeu_ps(out, p);
  }
  for (; j < frames; ++j) {
    Bytes* dp = d + 4 * std::size_t(j);
    const float old = Mode == kKernelModeReplace ? 0.0f : Float32::Load(dp);
    Float32::Store(dp, GainSample<Int16, Float32, Mode>(old, Int16::Load(s + 2 * std::size_t(j)), gain.At(j)));
  }
}

// d (+)= s × g for float samples.
template <std::int32_t Mode, class Gain>
TARVIK_AVX2 void Float32GainRun(const Bytes* s, Bytes* __restrict d, std::int32_t frames, const Gain gain) {
  std::int32_t j = 0;
  for (; j + 8 <= frames; j += 8) {
    const __m256 x = _mm256_loadu_ps(reinterpret_cast<const float*>(s + 4 * std::size_t(j)));
    __m256 p = _mm256_mul_ps(x, EightGains(gain, j));
    float* out = reinterpret_cast<float*>(d + 4 * std::size_t(j));
    if constexpr (Mode == kKernelModeAdd) p = _mm256_add_ps(_mm256_loadu_ps(out), p);
    _mm256_storeu_ps(out, p);
  }
  for (; j < frames; ++j) {
    Bytes* dp = d + 4 * std::size_t(j);
    const float old = Mode == kKernelModeReplace ? 0.0f : Float32::Load(dp);
    Float32::Store(dp, GainSample<Float32, Float32, Mode>(old, Float32::Load(s + 4 * std::size_t(j)), gain.At(j)));
  }
}

// d += s for float samples, and d += s × 2^-15 for sixteen-bit ones.
TARVIK_AVX2 void AddFloat32Run(const Bytes* s, Bytes* d, std::int32_t frames) {
  std::int32_t j = 0;
  for (; j + 8 <= frames; j += 8) {
    float* out = reinterpret_cast<float*>(d + 4 * std::size_t(j));
    const __m256 x = _mm256_loadu_ps(reinterpret_cast<const float*>(s + 4 * std::size_t(j)));
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), x));
  }
  AddRun<Float32, Float32>(s + 4 * std::size_t(j), d + 4 * std::size_t(j), frames - j);
}

TARVIK_AVX2 void AddInt16Run(const Bytes* s, Bytes* d, std::int32_t frames) {
  const __m256 scale = _mm256_set1_ps(1.0f / 32768.0f);
  std::int32_t j = 0;
  for (; j + 8 <= frames; j += 8) {
    float* out = reinterpret_cast<float*>(d + 4 * std::size_t(j));
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * std::size_t(j)));
    const __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(eight)), scale);
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), x));
  }
  AddRun<Int16, Float32>(s + 2 * std::size_t(j), d + 4 * std::size_t(j), frames - j);
}

template <std::int32_t Mode, class Gain, bool OneChannel, bool Int16Source>
void GainKernelOf(const KernelArgs& a) {
  const std::int32_t frames = a.frames;
  if (frames <= 0) return;
  const Gain gain(a);
  ForEachChannel(a, OneChannel ? 1 : a.channels, [=](const Bytes* s, Bytes* d) {
    if constexpr (Int16Source) {
      Int16GainRun<Mode>(s, d, frames, gain);
    } else {
      Float32GainRun<Mode>(s, d, frames, gain);
    }
  });
}

template <bool Int16Source>
void InstallGainKernels(SampleConverterTable& t, std::int32_t source) {
  for (const std::int32_t mode : {kKernelModeReplace, kKernelModeAdd}) {
    const std::int32_t index = KernelIndex(mode, source, kFloat32);
    const bool add = mode == kKernelModeAdd;
    t.GainKernels[index] = add ? &GainKernelOf<kKernelModeAdd, ConstantGain, false, Int16Source>
                               : &GainKernelOf<kKernelModeReplace, ConstantGain, false, Int16Source>;
    t.GainRampKernels[index] = add ? &GainKernelOf<kKernelModeAdd, FrameGain, false, Int16Source>
                                   : &GainKernelOf<kKernelModeReplace, FrameGain, false, Int16Source>;
    t.ScaledGainRampKernels[index] = add ? &GainKernelOf<kKernelModeAdd, ScaledFrameGain, true, Int16Source>
                                         : &GainKernelOf<kKernelModeReplace, ScaledFrameGain, true, Int16Source>;
  }
}

}  // namespace

void InstallAvx2MixKernels(SampleConverterTable& t) noexcept {
  InstallGainKernels<true>(t, kInt16);
  InstallGainKernels<false>(t, kFloat32);
  t.PlainKernels[KernelIndex(kKernelModeAdd, kFloat32, kFloat32)] = &PlanarKernel<&AddFloat32Run>;
  t.PlainKernels[KernelIndex(kKernelModeAdd, kInt16, kFloat32)] = &PlanarKernel<&AddInt16Run>;
}

#else

void InstallAvx2MixKernels(SampleConverterTable&) noexcept {}

#endif
