/*
 * Steps four oscillators a register and places their readers, with StepOscillator's branches
 * turned into compare masks and blends. Each pass stores the new oscillator state and the offsets,
 * then hands the fractions to StoreReaderWeights. A build without vector paths gets a null kernel,
 * which the chooser passes over.
 */
#include "plugins/ambrel/dsp/tail_moves.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <immintrin.h>

#include "plugins/ambrel/dsp/tail_move_weights.h"

namespace {

// Every function that touches a 256-bit register carries the attribute. No
// FMA: products and sums stay separately rounded, as in the scalar step.
#define AMBREL_AVX2 __attribute__((target("avx2")))

AMBREL_AVX2 inline __m256d Load(const double* v, int l) { return _mm256_load_pd(v + l); }

// Four oscillators a register.
AMBREL_AVX2 void Move(const TailOscillators& o, TailMoves& m) {
  const __m256d one = _mm256_set1_pd(1.0), minusOne = _mm256_set1_pd(-1.0), sign = _mm256_set1_pd(-0.0);
  for (int l = 0; l < kTailOscillators; l += 4) {
    const __m256d current = Load(o.current, l), reset = Load(o.reset, l);
    const __m256d s = _mm256_sub_pd(_mm256_mul_pd(Load(o.coefficient, l), current), Load(o.previous, l));
    const __m256d high = _mm256_cmp_pd(s, one, _CMP_GE_OQ), low = _mm256_cmp_pd(s, minusOne, _CMP_LE_OQ);
    // The high mask is blended last because the scalar step tests it first; a NaN fails both
    // ordered compares and passes through, as it does there.
    const __m256d next = _mm256_blendv_pd(_mm256_blendv_pd(s, minusOne, low), one, high);
    const __m256d before =
        _mm256_blendv_pd(_mm256_blendv_pd(current, _mm256_xor_pd(reset, sign), low), reset, high);
    _mm256_store_pd(m.current + l, next);
    _mm256_store_pd(m.previous + l, before);

    const __m256d u =
        _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_cvtpd_ps(next)), Load(o.depth, l)), Load(o.delay, l));
    const __m256d length = Load(o.length, l);
    const __m128i lengths = _mm256_cvttpd_epi32(length);
    // Truncates like the scalar int cast: length 1024 and u 1000.5 leave 23.5, cut to 23, so v is
    // 1001 and the offset -23.
    const __m128i v = _mm_sub_epi32(lengths, _mm256_cvttpd_epi32(_mm256_sub_pd(length, u)));
    _mm_store_si128(reinterpret_cast<__m128i*>(m.offset + l), _mm_sub_epi32(v, lengths));

    const __m128 a = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_cvtepi32_pd(v), u));
    StoreReaderWeights(a, m, l);
  }
}

}  // namespace

TailMoveKernel Avx2TailMoves() noexcept { return &Move; }

#else

TailMoveKernel Avx2TailMoves() noexcept { return nullptr; }

#endif
