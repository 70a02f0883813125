#include "plugins/ambrel/dsp/tail_moves.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <emmintrin.h>

#include "plugins/ambrel/dsp/tail_move_weights.h"

// The SSE2 helpers have a namespace of their own: their AVX2 twins share
// their names and may be compiled in the same unit.
namespace {
namespace sse2 {

inline __m128d Load(const double* v, int l) { return _mm_load_pd(v + l); }
inline __m128d Select(__m128d mask, __m128d yes, __m128d no) {
  return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

// Two oscillators a register, four a pass (the float and int halves of two
// registers joined).
void Move(const TailOscillators& o, TailMoves& m) {
  const __m128d one = _mm_set1_pd(1.0), minusOne = _mm_set1_pd(-1.0), sign = _mm_set1_pd(-0.0);
  for (int l = 0; l < kTailOscillators; l += 4) {
    __m128i v[2], lengths[2];
    __m128d u[2];
    for (int h = 0; h < 2; ++h) {
      const int k = l + 2 * h;
      const __m128d current = Load(o.current, k), reset = Load(o.reset, k);
      const __m128d s = _mm_sub_pd(_mm_mul_pd(Load(o.coefficient, k), current), Load(o.previous, k));
      const __m128d high = _mm_cmpge_pd(s, one), low = _mm_cmple_pd(s, minusOne);
      const __m128d next = Select(high, one, Select(low, minusOne, s));
      const __m128d before = Select(high, reset, Select(low, _mm_xor_pd(reset, sign), current));
      _mm_store_pd(m.current + k, next);
      _mm_store_pd(m.previous + k, before);
      u[h] = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_cvtpd_ps(next)), Load(o.depth, k)), Load(o.delay, k));
      const __m128d length = Load(o.length, k);
      lengths[h] = _mm_cvttpd_epi32(length);
      v[h] = _mm_sub_epi32(lengths[h], _mm_cvttpd_epi32(_mm_sub_pd(length, u[h])));
    }
    const __m128i vs = _mm_unpacklo_epi64(v[0], v[1]);
    _mm_store_si128(reinterpret_cast<__m128i*>(m.offset + l),
                    _mm_sub_epi32(vs, _mm_unpacklo_epi64(lengths[0], lengths[1])));
    const __m128 a = _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(_mm_cvtepi32_pd(v[0]), u[0])),
                                   _mm_cvtpd_ps(_mm_sub_pd(_mm_cvtepi32_pd(v[1]), u[1])));
    StoreReaderWeights(a, m, l);
  }
}

}  // namespace sse2
}  // namespace

TailMoveKernel Sse2TailMoves() noexcept { return &sse2::Move; }

#else

TailMoveKernel Sse2TailMoves() noexcept { return nullptr; }

#endif
