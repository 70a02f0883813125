#pragma once

// Two-lane (left, right) helpers of the vector cascades: samples in and out
// of the channel buffers, and one section step over both lanes with the
// operations of eq_kernel::Step and eq_kernel::Output in the same order.

#include "plugins/base/processor_features.h"
#include "plugins/fenwa/eq_biquad.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <emmintrin.h>

#include <algorithm>
#include <cfloat>

namespace eq_lanes {

// Sample i of both channels, in double.
template <class T>
inline __m128d LoadPair(const T* left, const T* right, int i) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i)));
  } else {
    return _mm_unpacklo_pd(_mm_load_sd(left + i), _mm_load_sd(right + i));
  }
}

// Stores a pair that is already a value of T (a flushed output).
template <class T>
inline void StorePair(__m128d pair, T* left, T* right, int i) {
  if constexpr (sizeof(T) == sizeof(float)) {
    const __m128 f = _mm_cvtpd_ps(pair);
    _mm_store_ss(left + i, f);
    _mm_store_ss(right + i, _mm_shuffle_ps(f, f, 1));
  } else {
    _mm_store_sd(left + i, pair);
    _mm_storeh_pd(right + i, pair);
  }
}

inline __m128d AbsPair(__m128d v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }

// Below this magnitude a double rounds (to nearest) to a float that is zero
// or subnormal: FLT_MIN less half the smallest subnormal, which rounds to
// FLT_MIN as the even neighbour.
inline constexpr double kFloatFlushBelow = static_cast<double>(FLT_MIN) - 0x1p-150;

// eq_kernel::Output in T, made double again for the next band. The float
// flush is decided on the double, beside the conversion rather than after
// it: the next band waits for the conversion only.
template <class T>
inline __m128d FlushPair(__m128d y) {
  if constexpr (sizeof(T) == sizeof(float)) {
    const __m128d tiny = _mm_cmplt_pd(AbsPair(y), _mm_set1_pd(kFloatFlushBelow));
    return _mm_andnot_pd(tiny, _mm_cvtps_pd(_mm_cvtpd_ps(y)));
  } else {
    return _mm_andnot_pd(_mm_cmplt_pd(AbsPair(y), _mm_set1_pd(DBL_MIN)), y);
  }
}

// One band of the two channels: coefficients (c1 and c2 the folded input
// terms of eq_kernel::Step) and state, lane 0 left.
struct PairSection {
  __m128d b0, c1, c2, a1, a2, z1, z2;
};

inline __m128d Lanes(double left, double right) { return _mm_set_pd(right, left); }

inline PairSection LoadSection(const EqBiquad& l, const EqBiquad& r) {
  using eq_kernel::FoldedB1, eq_kernel::FoldedB2;
  return {Lanes(l.b0, r.b0),
          Lanes(FoldedB1(l.b0, l.b1, l.a1), FoldedB1(r.b0, r.b1, r.a1)),
          Lanes(FoldedB2(l.b0, l.b2, l.a2), FoldedB2(r.b0, r.b2, r.a2)),
          Lanes(l.a1, r.a1),
          Lanes(l.a2, r.a2),
          Lanes(l.z1, r.z1),
          Lanes(l.z2, r.z2)};
}

inline void StoreState(const PairSection& s, EqBiquad& l, EqBiquad& r) {
  _mm_storel_pd(&l.z1, s.z1);
  _mm_storeh_pd(&r.z1, s.z1);
  _mm_storel_pd(&l.z2, s.z2);
  _mm_storeh_pd(&r.z2, s.z2);
}

// eq_kernel::Step in both lanes.
inline __m128d Step(PairSection& s, __m128d x) {
  const __m128d y = _mm_add_pd(_mm_mul_pd(s.b0, x), s.z1);
  __m128d z1 = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(s.c1, x), s.z2), _mm_mul_pd(s.a1, s.z1));
  __m128d z2 = _mm_sub_pd(_mm_mul_pd(s.c2, x), _mm_mul_pd(s.a2, s.z1));
  const __m128d silent = _mm_cmpeq_pd(x, _mm_setzero_pd());
  if (_mm_movemask_pd(silent) != 0) {
    const __m128d small = _mm_set1_pd(1e-30);
    const __m128d settled =
        _mm_and_pd(silent, _mm_and_pd(_mm_cmplt_pd(AbsPair(z1), small), _mm_cmplt_pd(AbsPair(z2), small)));
    z1 = _mm_andnot_pd(settled, z1);
    z2 = _mm_andnot_pd(settled, z2);
  }
  s.z1 = z1;
  s.z2 = z2;
  return y;
}

}  // namespace eq_lanes

#endif
