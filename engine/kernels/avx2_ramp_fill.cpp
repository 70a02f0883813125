#include "engine/kernels/avx2_ramp_fill.h"

#include "engine/kernels/ramp_fill.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

#define TARVIK_AVX2 __attribute__((target("avx2")))

// Every function that touches a 256-bit register keeps its few values in
// registers (nothing of 256 bits goes on the stack, which the Windows
// compiler cannot align for them).
//
// Eight, then four frames at a time through Shape::Of, then Shape::Tail for
// the frames the lanes leave. value + (first + k) × increment: the distances are whole
// numbers below 2^53, so stepping them by 4 or 8 gives the scalar sums.
template <class Shape>
TARVIK_AVX2 void FillRampAvx2(const RampRun& run, std::int32_t count, float* out) noexcept {
  __m256d distance = _mm256_add_pd(_mm256_set1_pd(run.first), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
  const __m256d value = _mm256_set1_pd(run.value);
  const __m256d increment = _mm256_set1_pd(run.increment);
  const __m256d base = _mm256_set1_pd(run.base);
  const __m256d four = _mm256_set1_pd(4.0);
  const __m256d eight = _mm256_set1_pd(8.0);
  std::int32_t k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m256d later = _mm256_add_pd(distance, four);
    const __m256d v = _mm256_add_pd(value, _mm256_mul_pd(distance, increment));
    const __m256d w = _mm256_add_pd(value, _mm256_mul_pd(later, increment));
    _mm_storeu_ps(out + k, _mm256_cvtpd_ps(Shape::Of(base, v)));
    _mm_storeu_ps(out + k + 4, _mm256_cvtpd_ps(Shape::Of(base, w)));
    distance = _mm256_add_pd(distance, eight);
  }
  for (; k + 4 <= count; k += 4) {
    const __m256d v = _mm256_add_pd(value, _mm256_mul_pd(distance, increment));
    _mm_storeu_ps(out + k, _mm256_cvtpd_ps(Shape::Of(base, v)));
    distance = _mm256_add_pd(distance, four);
  }
  for (; k < count; ++k) out[k] = Shape::Tail(run.base, RampValue(run, double(k)));
}

struct Gain {
  TARVIK_AVX2 __attribute__((always_inline)) static inline __m256d Of(__m256d b, __m256d v) {
    return _mm256_mul_pd(b, v);
  }
  static float Tail(double b, double v) noexcept { return GainOf(b, v); }
};

struct Level {
  TARVIK_AVX2 __attribute__((always_inline)) static inline __m256d Of(__m256d b, __m256d v) {
    return _mm256_mul_pd(b, _mm256_mul_pd(_mm256_mul_pd(v, v), v));
  }
  static float Tail(double b, double v) noexcept { return LevelOf(b, v); }
};

// max(0, x) and min(1, x) keep x where it is not below 0 or above 1 (a NaN,
// a negative zero), as the scalar comparisons do.
struct Pan {
  TARVIK_AVX2 __attribute__((always_inline)) static inline __m256d Of(__m256d b, __m256d v) {
    const __m256d pan = _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(_mm256_set1_pd(1.0), v), _mm256_set1_pd(0.5)), b);
    return _mm256_min_pd(_mm256_set1_pd(1.0), _mm256_max_pd(_mm256_setzero_pd(), pan));
  }
  static float Tail(double b, double v) noexcept { return PanOf(b, v); }
};

}  // namespace

void InstallAvx2RampFills(SampleConverterTable& t) noexcept {
  t.GainRampFill = &FillRampAvx2<Gain>;
  t.LevelRampFill = &FillRampAvx2<Level>;
  t.PanRampFill = &FillRampAvx2<Pan>;
}

#else

void InstallAvx2RampFills(SampleConverterTable&) noexcept {}

#endif
