#pragma once
// Folds running sixteen-bit minimum and maximum lanes into one overview
// range within the registers: halves, then quarters, then neighbours. For
// the SSE2 and the AVX2 overview scans (x86 only).

#include <emmintrin.h>

#include <cstdint>

#include "engine/kernels/overview_scan.h"

inline OverviewRange FoldInt16Lanes(__m128i lo, __m128i hi) {
  lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));
  hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(1, 0, 3, 2)));
  lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 3, 0, 1)));
  hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(2, 3, 0, 1)));
  lo = _mm_min_epi16(lo, _mm_srli_epi32(lo, 16));
  hi = _mm_max_epi16(hi, _mm_srli_epi32(hi, 16));
  return OverviewRange{std::int16_t(_mm_cvtsi128_si32(lo)), std::int16_t(_mm_cvtsi128_si32(hi))};
}
