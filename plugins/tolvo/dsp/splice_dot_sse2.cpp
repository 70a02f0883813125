#include "plugins/tolvo/dsp/splice_dot.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <emmintrin.h>

// The SSE2 helpers have a namespace of their own: their AVX2 twins share
// their names and may be compiled in the same unit.
namespace {
namespace sse2 {

// Sums 0 and 1 in one register, 2 and 3 in another; the tail into sum 0.
template <class T>
double Dot(const T* a, const T* b, int n) {
  __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    if constexpr (sizeof(T) == sizeof(float)) {
      const __m128 x = _mm_loadu_ps(a + i), y = _mm_loadu_ps(b + i);
      low = _mm_add_pd(low, _mm_mul_pd(_mm_cvtps_pd(x), _mm_cvtps_pd(y)));
      high = _mm_add_pd(high, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), _mm_cvtps_pd(_mm_movehl_ps(y, y))));
    } else {
      low = _mm_add_pd(low, _mm_mul_pd(_mm_loadu_pd(a + i), _mm_loadu_pd(b + i)));
      high = _mm_add_pd(high, _mm_mul_pd(_mm_loadu_pd(a + i + 2), _mm_loadu_pd(b + i + 2)));
    }
  }
  double s0 = _mm_cvtsd_f64(low);
  for (; i < n; ++i) s0 += static_cast<double>(a[i]) * static_cast<double>(b[i]);
  const double s1 = _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
  return (s0 + s1) + (_mm_cvtsd_f64(high) + _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
}

}  // namespace sse2
}  // namespace

const SpliceDotKernels* Sse2SpliceDot() noexcept {
  return &KernelTable<SpliceDotKernel, &sse2::Dot<float>, &sse2::Dot<double>>();
}

#else

const SpliceDotKernels* Sse2SpliceDot() noexcept { return nullptr; }

#endif
