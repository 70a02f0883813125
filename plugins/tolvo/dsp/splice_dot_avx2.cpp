#include "plugins/tolvo/dsp/splice_dot.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <immintrin.h>

namespace {

// Every function that touches a 256-bit register carries the attribute. No
// FMA: products and sums stay separately rounded, as in DotProduct.
#define TOLVO_AVX2 __attribute__((target("avx2")))

// The four sums in the four lanes of one register; the tail into sum 0.
template <class T>
TOLVO_AVX2 double Dot(const T* a, const T* b, int n) {
  __m256d sums = _mm256_setzero_pd();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    if constexpr (sizeof(T) == sizeof(float)) {
      const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(a + i)), y = _mm256_cvtps_pd(_mm_loadu_ps(b + i));
      sums = _mm256_add_pd(sums, _mm256_mul_pd(x, y));
    } else {
      sums = _mm256_add_pd(sums, _mm256_mul_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
    }
  }
  const __m128d low = _mm256_castpd256_pd128(sums), high = _mm256_extractf128_pd(sums, 1);
  double s0 = _mm_cvtsd_f64(low);
  for (; i < n; ++i) s0 += static_cast<double>(a[i]) * static_cast<double>(b[i]);
  const double s1 = _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
  return (s0 + s1) + (_mm_cvtsd_f64(high) + _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
}

}  // namespace

const SpliceDotKernels* Avx2SpliceDot() noexcept {
  return &KernelTable<SpliceDotKernel, &Dot<float>, &Dot<double>>();
}

#else

const SpliceDotKernels* Avx2SpliceDot() noexcept { return nullptr; }

#endif
