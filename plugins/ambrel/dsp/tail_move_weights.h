#pragma once

// The interpolation weights of four readers from their fractions, in the
// four lanes of an SSE register with PlaceReaderFor's float operations in
// the same order: for the vector steps of the oscillators. Inline, for each
// vector unit to compile in its own encoding.

#include "plugins/ambrel/dsp/tail_moves.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <xmmintrin.h>

inline void StoreReaderWeights(__m128 a, TailMoves& m, int l) {
  const __m128 sign = _mm_set1_ps(-0.0f), one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f);
  const __m128 sixth = _mm_set1_ps(1.0f / 6), half = _mm_set1_ps(0.5f);
  const __m128 am1 = _mm_sub_ps(a, one), am2 = _mm_sub_ps(a, two), ap1 = _mm_add_ps(a, one);
  _mm_store_ps(m.w0 + l, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_xor_ps(a, sign), am1), am2), sixth));
  _mm_store_ps(m.w1 + l, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(ap1, am1), am2), half));
  _mm_store_ps(m.w2 + l, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_xor_ps(ap1, sign), a), am2), half));
  _mm_store_ps(m.w3 + l, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(ap1, a), am1), sixth));
}

#endif
