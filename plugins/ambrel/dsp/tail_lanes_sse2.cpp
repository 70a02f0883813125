#include "plugins/ambrel/dsp/tail_lanes.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <emmintrin.h>

// The SSE2 helpers have a namespace of their own: their AVX2 twins share
// their names and may be compiled in the same unit.
namespace {
namespace sse2 {

// Four lines, lanes l .. l + 3.
inline __m128 Load(const float* v, int l) { return _mm_load_ps(v + l); }
inline __m128i LoadInts(const int* v, int l) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v + l)); }
inline void StoreInts(int* v, int l, __m128i x) { _mm_store_si128(reinterpret_cast<__m128i*>(v + l), x); }

// One slot back, from slot 0 to the last.
inline __m128i StepBack(__m128i index, __m128i length) {
  const __m128i atZero = _mm_cmpeq_epi32(index, _mm_setzero_si128());
  const __m128i back = _mm_sub_epi32(index, _mm_set1_epi32(1));
  return _mm_or_si128(_mm_and_si128(atZero, _mm_sub_epi32(length, _mm_set1_epi32(1))),
                      _mm_andnot_si128(atZero, back));
}

// (s0 + s1) + (s2 + s3).
inline float PairwiseSum(__m128 s) {
  const __m128 pairs = _mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
}

// A full stage, four lines at a time: rows 7 .. 4 and 3 .. 0 transposed, so
// that each line's run lies in two registers in slot order, lowest slot
// first, stored at once where the run is plain.
static_assert(kTailStagedSamples == 8, "a full stage is two registers a line");

void FlushFullStage(TailLanes& t) {
  for (int l = 0; l < kTailLanes; l += 4) {
    __m128 older[4], newer[4];
    for (int k = 0; k < 4; ++k) {
      older[k] = _mm_load_ps(t.stage.rows[7 - k] + l);
      newer[k] = _mm_load_ps(t.stage.rows[3 - k] + l);
    }
    _MM_TRANSPOSE4_PS(older[0], older[1], older[2], older[3]);
    _MM_TRANSPOSE4_PS(newer[0], newer[1], newer[2], newer[3]);
    for (int j = 0; j < 4; ++j) {
      const int first = FirstStagedSlot(t, l + j);
      if (StagedRunIsPlain(t, l + j, first)) {
        float* run = t.data[l + j] + first - 7 + 2;
        _mm_storeu_ps(run, older[j]);
        _mm_storeu_ps(run + 4, newer[j]);
      } else {
        FlushStagedLine(t, l + j);
      }
    }
  }
  t.stage.count = 0;
}

void Step(TailLanes& t, float input, float* left, float* right) {
  const __m128 offset = _mm_set1_ps(1e-20f);
  __m128 sums = _mm_setzero_ps(), lefts = _mm_setzero_ps(), rights = _mm_setzero_ps();
  __m128 y[4];
  for (int g = 0; g < 4; ++g) {
    const int l = 4 * g;
    __m128 p0 = _mm_loadu_ps(t.data[l] + t.read[l]);
    __m128 p1 = _mm_loadu_ps(t.data[l + 1] + t.read[l + 1]);
    __m128 p2 = _mm_loadu_ps(t.data[l + 2] + t.read[l + 2]);
    __m128 p3 = _mm_loadu_ps(t.data[l + 3] + t.read[l + 3]);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);  // now pk holds slot k of the four lines
    const __m128 x = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(Load(t.w0, l), p3), _mm_mul_ps(Load(t.w1, l), p2)),
                   _mm_mul_ps(Load(t.w2, l), p1)),
        _mm_mul_ps(Load(t.w3, l), p0));
    StoreInts(t.read, l, StepBack(LoadInts(t.read, l), LoadInts(t.length, l)));
    const __m128 damped = _mm_sub_ps(_mm_mul_ps(Load(t.b0, l), x), _mm_mul_ps(Load(t.a1, l), Load(t.damping, l)));
    y[g] = _mm_sub_ps(_mm_add_ps(damped, offset), offset);
    _mm_store_ps(t.damping + l, y[g]);
    sums = _mm_add_ps(sums, y[g]);
    lefts = _mm_add_ps(lefts, _mm_mul_ps(Load(t.left, l), y[g]));
    rights = _mm_add_ps(rights, _mm_mul_ps(Load(t.right, l), y[g]));
  }
  const float sumLeft = PairwiseSum(lefts), sumRight = PairwiseSum(rights);
  const __m128 feed = _mm_set1_ps(-0.125f * PairwiseSum(sums) + input * t.inputGain);
  float* row = NextStagedRow(t);
  for (int g = 0; g < 4; ++g) _mm_store_ps(row + 4 * g, _mm_add_ps(y[g], feed));
  for (int l = 0; l < kTailLanes; l += 4) StoreInts(t.write, l, StepBack(LoadInts(t.write, l), LoadInts(t.length, l)));
  if (t.stage.count == t.stage.limit) {
    if (t.stage.count == 8) {
      FlushFullStage(t);
    } else {
      FlushStaged(t);
    }
  }
  MixOutputs(t, sumLeft, sumRight, left, right);
}

}  // namespace sse2
}  // namespace

TailStepKernel Sse2TailStep() noexcept { return &sse2::Step; }

#else

TailStepKernel Sse2TailStep() noexcept { return nullptr; }

#endif
