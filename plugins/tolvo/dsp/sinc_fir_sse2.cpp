#include "plugins/tolvo/dsp/sinc_fir.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <emmintrin.h>

#include "plugins/tolvo/dsp/dot_product.h"
#include "plugins/tolvo/dsp/stretch_lengths.h"

// The SSE2 helpers have a namespace of their own: their AVX2 twins share
// their names and may be compiled in the same unit.
namespace {
namespace sse2 {

constexpr int kBody = kSincTaps - 1;  // the taps the four sums share; the last goes to the first sum
static_assert(kBody % 4 == 0);

// (s0 + last) + s1 + (s2 + s3), as DotProduct ends.
inline float Finish(__m128 sums, float last) {
  const __m128 s = _mm_add_ss(sums, _mm_set_ss(last));
  const __m128 pairs = _mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
}

inline double Finish(__m128d s01, __m128d s23, double last) {
  const __m128d first = _mm_add_sd(s01, _mm_set_sd(last));
  const __m128d low = _mm_add_sd(first, _mm_unpackhi_pd(first, first));
  const __m128d high = _mm_add_sd(s23, _mm_unpackhi_pd(s23, s23));
  return _mm_cvtsd_f64(_mm_add_sd(low, high));
}

// Four outputs at a time, each with its four sums in one register.
void FloatFir(const float* kernel, const float* line, float* out, int count) {
  int j = 0;
  for (; j + 4 <= count; j += 4) {
    __m128 sums[4] = {};
    for (int i = 0; i < kBody; i += 4) {
      const __m128 k = _mm_loadu_ps(kernel + i);
      for (int o = 0; o < 4; ++o) sums[o] = _mm_add_ps(sums[o], _mm_mul_ps(k, _mm_loadu_ps(line + j + o + i)));
    }
    for (int o = 0; o < 4; ++o) out[j + o] = Finish(sums[o], kernel[kBody] * line[j + o + kBody]);
  }
  for (; j < count; ++j) out[j] = DotProduct<float>(kernel, line + j, kSincTaps);
}

// Two outputs at a time, each with sums 0 and 1 in one register and 2 and 3
// in another.
void DoubleFir(const double* kernel, const double* line, double* out, int count) {
  int j = 0;
  for (; j + 2 <= count; j += 2) {
    __m128d low[2] = {}, high[2] = {};
    for (int i = 0; i < kBody; i += 4) {
      const __m128d k01 = _mm_loadu_pd(kernel + i), k23 = _mm_loadu_pd(kernel + i + 2);
      for (int o = 0; o < 2; ++o) {
        low[o] = _mm_add_pd(low[o], _mm_mul_pd(k01, _mm_loadu_pd(line + j + o + i)));
        high[o] = _mm_add_pd(high[o], _mm_mul_pd(k23, _mm_loadu_pd(line + j + o + i + 2)));
      }
    }
    for (int o = 0; o < 2; ++o) out[j + o] = Finish(low[o], high[o], kernel[kBody] * line[j + o + kBody]);
  }
  for (; j < count; ++j) out[j] = DotProduct<double>(kernel, line + j, kSincTaps);
}

}  // namespace sse2
}  // namespace

const SincFirKernels* Sse2SincFir() noexcept {
  return &KernelTable<SincFirKernel, &sse2::FloatFir, &sse2::DoubleFir>();
}

#else

const SincFirKernels* Sse2SincFir() noexcept { return nullptr; }

#endif
