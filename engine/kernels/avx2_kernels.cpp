#include "engine/kernels/avx2_kernels.h"

#include "engine/kernels/avx2_mix_kernels.h"
#include "engine/kernels/avx2_ramp_fill.h"
#include "engine/kernels/kernel_loops.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARVIK_AVX2_KERNELS 1
#include <immintrin.h>

#include "engine/kernels/int16_lane_fold.h"
#endif

#if defined(TARVIK_AVX2_KERNELS)

namespace {

using namespace kernel_loops;
using Bytes = std::uint8_t;

// Every function that touches a 256-bit register carries the attribute and
// keeps its few values in registers (nothing of 256 bits goes on the stack).
#define TARVIK_AVX2 __attribute__((target("avx2")))

TARVIK_AVX2 inline __m128i Load128(const Bytes* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
TARVIK_AVX2 inline __m256i Load256(const Bytes* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Eight samples sign-extended, made floats (exact) and scaled by 2^-15
// (exact): the same bits as the scalar conversion.
TARVIK_AVX2 inline void StoreEightFloats(Bytes* d, __m128i eight, __m256 scale) {
  _mm256_storeu_ps(reinterpret_cast<float*>(d), _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(eight)), scale));
}

TARVIK_AVX2 void Int16ToFloat32Run(const Bytes* s, Bytes* d, std::int32_t frames) {
  const __m256 scale = _mm256_set1_ps(1.0f / 32768.0f);
  std::int32_t j = 0;
  for (; j + 16 <= frames; j += 16) {
    StoreEightFloats(d + 4 * std::size_t(j), Load128(s + 2 * std::size_t(j)), scale);
    StoreEightFloats(d + 4 * std::size_t(j) + 32, Load128(s + 2 * std::size_t(j) + 16), scale);
  }
  ConvertRun<Int16, Float32>(s + 2 * std::size_t(j), d + 4 * std::size_t(j), frames - j);
}

TARVIK_AVX2 OverviewRange Int16OverviewScan(const void* samples, std::int32_t frames) {
  const auto* p = static_cast<const Bytes*>(samples);
  std::int32_t j = 0;
  OverviewRange range{32767, -32768};
  if (frames >= 32) {
    // Two pairs of running lanes over four loads of sixteen a step.
    __m256i lo = _mm256_set1_epi16(32767), hi = _mm256_set1_epi16(-32768);
    __m256i lo2 = lo, hi2 = hi;
    for (; j + 64 <= frames; j += 64) {
      const Bytes* at = p + 2 * std::size_t(j);
      const __m256i a = Load256(at), b = Load256(at + 32), c = Load256(at + 64), e = Load256(at + 96);
      lo = _mm256_min_epi16(lo, _mm256_min_epi16(a, c));
      hi = _mm256_max_epi16(hi, _mm256_max_epi16(a, c));
      lo2 = _mm256_min_epi16(lo2, _mm256_min_epi16(b, e));
      hi2 = _mm256_max_epi16(hi2, _mm256_max_epi16(b, e));
    }
    for (; j + 16 <= frames; j += 16) {
      const __m256i v = Load256(p + 2 * std::size_t(j));
      lo = _mm256_min_epi16(lo, v);
      hi = _mm256_max_epi16(hi, v);
    }
    lo = _mm256_min_epi16(lo, lo2);
    hi = _mm256_max_epi16(hi, hi2);
    range = FoldInt16Lanes(_mm_min_epi16(_mm256_castsi256_si128(lo), _mm256_extracti128_si256(lo, 1)),
                           _mm_max_epi16(_mm256_castsi256_si128(hi), _mm256_extracti128_si256(hi, 1)));
  }
  if (j < frames) {
    const OverviewRange tail = ScalarOverviewScan<Int16>(p + 2 * std::size_t(j), frames - j);
    range.minimum = tail.minimum < range.minimum ? tail.minimum : range.minimum;
    range.maximum = tail.maximum > range.maximum ? tail.maximum : range.maximum;
  }
  return range;
}

// Sixteen frames as two rows of eight: frame k in the low half of row k and
// frame k + 8 in its high half, so that transposing each half on its own
// (as the SSE2 split does) leaves every channel's sixteen samples in order.
TARVIK_AVX2 inline __m256i LoadFramePair(const Bytes* p) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(Load128(p)), Load128(p + 128), 1);
}

TARVIK_AVX2 std::int32_t SplitEightInt16Channels(const Bytes* s, std::int32_t frames, Bytes* const* d) noexcept {
  std::int32_t j = 0;
  for (; j + 16 <= frames; j += 16) {
    const Bytes* p = s + 16 * std::size_t(j);
    __m256i a[8], b[8];
    // Frame pairs per channel, then frame quads, then eight frames.
    for (int f = 0; f < 4; ++f) {
      const __m256i x = LoadFramePair(p + 32 * f), y = LoadFramePair(p + 32 * f + 16);
      a[2 * f] = _mm256_unpacklo_epi16(x, y);      // channels 0-3
      a[2 * f + 1] = _mm256_unpackhi_epi16(x, y);  // channels 4-7
    }
    for (int g = 0; g < 2; ++g) {
      for (int h = 0; h < 2; ++h) {
        const __m256i x = a[4 * g + h], y = a[4 * g + h + 2];
        b[4 * g + 2 * h] = _mm256_unpacklo_epi32(x, y);
        b[4 * g + 2 * h + 1] = _mm256_unpackhi_epi32(x, y);
      }
    }
    for (int k = 0; k < 4; ++k) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d[2 * k] + 2 * std::size_t(j)), _mm256_unpacklo_epi64(b[k], b[k + 4]));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d[2 * k + 1] + 2 * std::size_t(j)), _mm256_unpackhi_epi64(b[k], b[k + 4]));
    }
  }
  return j;
}

}  // namespace

std::int32_t SplitFramesAvx2(const std::uint8_t* source, std::int32_t channels, std::int32_t bytesPerSample,
                             std::int32_t frames, std::uint8_t* const* destinations) noexcept {
  if (channels == 8 && bytesPerSample == 2) return SplitEightInt16Channels(source, frames, destinations);
  return 0;
}

bool ProcessorHasAvx2Kernels() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool InstallAvx2Kernels(SampleConverterTable& t) noexcept {
  const std::int32_t pair = FormatPairIndex(kInt16, kFloat32);
  t.PlainKernels[pair] = &PlanarKernel<&Int16ToFloat32Run>;
  t.FileConvertKernels[pair] = &FilePlanarKernel<Int16, Float32, &Int16ToFloat32Run>;
  t.FileConvertKernels[36 + pair] = &FileStridedKernel<Int16, Float32, &Int16ToFloat32Run>;
  t.OverviewScanKernels[kInt16] = &Int16OverviewScan;
  InstallAvx2MixKernels(t);
  InstallAvx2RampFills(t);
  return true;
}

#else

std::int32_t SplitFramesAvx2(const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t,
                             std::uint8_t* const*) noexcept {
  return 0;
}
bool ProcessorHasAvx2Kernels() noexcept { return false; }
bool InstallAvx2Kernels(SampleConverterTable&) noexcept { return false; }

#endif
