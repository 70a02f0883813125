#include "plugins/ambrel/dsp/tail_lanes.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <immintrin.h>

namespace {

// Every function that touches a 256-bit register carries the attribute. No
// FMA: products and sums stay separately rounded, as in the scalar loop.
#define AMBREL_AVX2 __attribute__((target("avx2")))

// Eight lines, lanes l .. l + 7.
AMBREL_AVX2 inline __m256 Load(const float* v, int l) { return _mm256_load_ps(v + l); }
AMBREL_AVX2 inline __m256i LoadInts(const int* v, int l) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(v + l));
}
AMBREL_AVX2 inline void StoreInts(int* v, int l, __m256i x) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(v + l), x);
}

// One slot back, from slot 0 to the last.
AMBREL_AVX2 inline __m256i StepBack(__m256i index, __m256i length) {
  const __m256i atZero = _mm256_cmpeq_epi32(index, _mm256_setzero_si256());
  return _mm256_blendv_epi8(_mm256_sub_epi32(index, _mm256_set1_epi32(1)),
                            _mm256_sub_epi32(length, _mm256_set1_epi32(1)), atZero);
}

// Slots read - 2 .. read + 1 of line l in the low half, of line l + 4 in
// the high half.
AMBREL_AVX2 inline __m256 Slots(const TailLanes& t, int l) {
  return _mm256_loadu2_m128(t.data[l + 4] + t.read[l + 4], t.data[l] + t.read[l]);
}

// (s0 + s1) + (s2 + s3).
AMBREL_AVX2 inline float PairwiseSum(__m128 s) {
  const __m128 pairs = _mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
}

// The four-lane sums of the scalar loop, ((((0 + a) + b) + c) + d) over the
// four groups of four lines, from two eight-lane registers [a | b], [c | d].
AMBREL_AVX2 inline float GroupSum(__m256 ab, __m256 cd) {
  const __m128 zero = _mm_setzero_ps();
  __m128 s = _mm_add_ps(zero, _mm256_castps256_ps128(ab));
  s = _mm_add_ps(s, _mm256_extractf128_ps(ab, 1));
  s = _mm_add_ps(s, _mm256_castps256_ps128(cd));
  s = _mm_add_ps(s, _mm256_extractf128_ps(cd, 1));
  return PairwiseSum(s);
}

// A full stage, eight lines at a time: the rows transposed from the last
// to the first, so that each register holds a line's run in slot order,
// lowest slot first, stored at once where the run is plain.
static_assert(kTailStagedSamples == 8, "a full stage is one register a line");

AMBREL_AVX2 void FlushFullStage(TailLanes& t) {
  for (int l = 0; l < kTailLanes; l += 8) {
    __m256 r[8];
    for (int k = 0; k < 8; ++k) r[k] = _mm256_load_ps(t.stage.rows[7 - k] + l);
    const __m256 a0 = _mm256_unpacklo_ps(r[0], r[1]), a1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 a2 = _mm256_unpacklo_ps(r[2], r[3]), a3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 a4 = _mm256_unpacklo_ps(r[4], r[5]), a5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 a6 = _mm256_unpacklo_ps(r[6], r[7]), a7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 b0 = _mm256_shuffle_ps(a0, a2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 b1 = _mm256_shuffle_ps(a0, a2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 b2 = _mm256_shuffle_ps(a1, a3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 b3 = _mm256_shuffle_ps(a1, a3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 b4 = _mm256_shuffle_ps(a4, a6, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 b5 = _mm256_shuffle_ps(a4, a6, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 b6 = _mm256_shuffle_ps(a5, a7, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 b7 = _mm256_shuffle_ps(a5, a7, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 runs[8] = {
        _mm256_permute2f128_ps(b0, b4, 0x20), _mm256_permute2f128_ps(b1, b5, 0x20),
        _mm256_permute2f128_ps(b2, b6, 0x20), _mm256_permute2f128_ps(b3, b7, 0x20),
        _mm256_permute2f128_ps(b0, b4, 0x31), _mm256_permute2f128_ps(b1, b5, 0x31),
        _mm256_permute2f128_ps(b2, b6, 0x31), _mm256_permute2f128_ps(b3, b7, 0x31)};
    for (int j = 0; j < 8; ++j) {
      const int first = FirstStagedSlot(t, l + j);
      if (StagedRunIsPlain(t, l + j, first)) {
        _mm256_storeu_ps(t.data[l + j] + first - 7 + 2, runs[j]);
      } else {
        FlushStagedLine(t, l + j);
      }
    }
  }
  t.stage.count = 0;
}

AMBREL_AVX2 void Step(TailLanes& t, float input, float* left, float* right) {
  const __m256 offset = _mm256_set1_ps(1e-20f);
  __m256 y[2];
  for (int g = 0; g < 2; ++g) {
    const int l = 8 * g;
    __m256 p0 = Slots(t, l), p1 = Slots(t, l + 1), p2 = Slots(t, l + 2), p3 = Slots(t, l + 3);
    // The transposition of four by four, in each half.
    const __m256 t0 = _mm256_unpacklo_ps(p0, p1), t1 = _mm256_unpacklo_ps(p2, p3);
    const __m256 t2 = _mm256_unpackhi_ps(p0, p1), t3 = _mm256_unpackhi_ps(p2, p3);
    p0 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    p1 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    p2 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    p3 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
    // Lanes are lines l .. l + 3 and l + 4 .. l + 7; the tables run in line
    // order, which is the same.
    const __m256 x = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(Load(t.w0, l), p3), _mm256_mul_ps(Load(t.w1, l), p2)),
                      _mm256_mul_ps(Load(t.w2, l), p1)),
        _mm256_mul_ps(Load(t.w3, l), p0));
    StoreInts(t.read, l, StepBack(LoadInts(t.read, l), LoadInts(t.length, l)));
    const __m256 damped =
        _mm256_sub_ps(_mm256_mul_ps(Load(t.b0, l), x), _mm256_mul_ps(Load(t.a1, l), Load(t.damping, l)));
    y[g] = _mm256_sub_ps(_mm256_add_ps(damped, offset), offset);
    _mm256_store_ps(t.damping + l, y[g]);
  }
  const float sum = GroupSum(y[0], y[1]);
  const float sumLeft = GroupSum(_mm256_mul_ps(Load(t.left, 0), y[0]), _mm256_mul_ps(Load(t.left, 8), y[1]));
  const float sumRight = GroupSum(_mm256_mul_ps(Load(t.right, 0), y[0]), _mm256_mul_ps(Load(t.right, 8), y[1]));
  const __m256 feed = _mm256_set1_ps(-0.125f * sum + input * t.inputGain);
  float* row = NextStagedRow(t);
  _mm256_store_ps(row, _mm256_add_ps(y[0], feed));
  _mm256_store_ps(row + 8, _mm256_add_ps(y[1], feed));
  for (int l = 0; l < kTailLanes; l += 8) StoreInts(t.write, l, StepBack(LoadInts(t.write, l), LoadInts(t.length, l)));
  if (t.stage.count == t.stage.limit) {
    if (t.stage.count == 8) {
      FlushFullStage(t);
    } else {
      FlushStaged(t);
    }
  }
  MixOutputs(t, sumLeft, sumRight, left, right);
}

}  // namespace

TailStepKernel Avx2TailStep() noexcept { return &Step; }

#else

TailStepKernel Avx2TailStep() noexcept { return nullptr; }

#endif
