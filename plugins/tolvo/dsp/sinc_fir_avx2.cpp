#include "plugins/tolvo/dsp/sinc_fir.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <immintrin.h>

#include "plugins/tolvo/dsp/dot_product.h"
#include "plugins/tolvo/dsp/stretch_lengths.h"

namespace {

// Every function that touches a 256-bit register carries the attribute. No
// FMA: products and sums stay separately rounded, as in DotProduct.
#define TOLVO_AVX2 __attribute__((target("avx2")))

constexpr int kBody = kSincTaps - 1;  // the taps the four sums share; the last goes to the first sum
static_assert(kBody % 4 == 0);

// (s0 + last) + s1 + (s2 + s3) of the four lanes, as DotProduct ends.
TOLVO_AVX2 inline float Finish(__m128 sums, float last) {
  const __m128 s = _mm_add_ss(sums, _mm_set_ss(last));
  const __m128 pairs = _mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
}

TOLVO_AVX2 inline double Finish(__m256d sums, double last) {
  const __m128d s01 = _mm_add_sd(_mm256_castpd256_pd128(sums), _mm_set_sd(last));
  const __m128d s23 = _mm256_extractf128_pd(sums, 1);
  const __m128d low = _mm_add_sd(s01, _mm_unpackhi_pd(s01, s01));
  const __m128d high = _mm_add_sd(s23, _mm_unpackhi_pd(s23, s23));
  return _mm_cvtsd_f64(_mm_add_sd(low, high));
}

// Eight outputs at a time: register o holds the four sums of output j + o
// in its low half and those of output j + o + 4 in its high half, so that
// one load of eight samples serves both.
TOLVO_AVX2 void FloatFir(const float* kernel, const float* line, float* out, int count) {
  int j = 0;
  for (; j + 8 <= count; j += 8) {
    __m256 sums[4] = {};
    for (int i = 0; i < kBody; i += 4) {
      const __m256 k = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(kernel + i));
      for (int o = 0; o < 4; ++o)
        sums[o] = _mm256_add_ps(sums[o], _mm256_mul_ps(k, _mm256_loadu_ps(line + j + o + i)));
    }
    for (int o = 0; o < 4; ++o) {
      out[j + o] = Finish(_mm256_castps256_ps128(sums[o]), kernel[kBody] * line[j + o + kBody]);
      out[j + o + 4] = Finish(_mm256_extractf128_ps(sums[o], 1), kernel[kBody] * line[j + o + 4 + kBody]);
    }
  }
  for (; j < count; ++j) out[j] = DotProduct<float>(kernel, line + j, kSincTaps);
}

// Four outputs at a time, each with its four sums in one register.
TOLVO_AVX2 void DoubleFir(const double* kernel, const double* line, double* out, int count) {
  int j = 0;
  for (; j + 4 <= count; j += 4) {
    __m256d sums[4] = {};
    for (int i = 0; i < kBody; i += 4) {
      const __m256d k = _mm256_loadu_pd(kernel + i);
      for (int o = 0; o < 4; ++o)
        sums[o] = _mm256_add_pd(sums[o], _mm256_mul_pd(k, _mm256_loadu_pd(line + j + o + i)));
    }
    for (int o = 0; o < 4; ++o) out[j + o] = Finish(sums[o], kernel[kBody] * line[j + o + kBody]);
  }
  for (; j < count; ++j) out[j] = DotProduct<double>(kernel, line + j, kSincTaps);
}

}  // namespace

const SincFirKernels* Avx2SincFir() noexcept {
  return &KernelTable<SincFirKernel, &FloatFir, &DoubleFir>();
}

#else

const SincFirKernels* Avx2SincFir() noexcept { return nullptr; }

#endif
