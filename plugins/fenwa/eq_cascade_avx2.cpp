#include "plugins/fenwa/eq_cascade_lanes.h"
#include "plugins/fenwa/eq_cascade_wavefront.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <immintrin.h>

namespace {

using namespace eq_lanes;
using eq_wavefront::BandRuns;

// Every function that touches a 256-bit register carries the attribute. No
// FMA: the products and sums stay separately rounded, as in the scalar code.
#define FENWA_AVX2 __attribute__((target("avx2")))

// Two bands of the two channels: lanes left and right of band k, then of
// band k + K, with K the number of quads (the high half is a silent spare
// where band k + K does not exist). Quad k takes quad k - 1's outputs
// whole, and quad 0 the input and quad K - 1's low half: no quad feeds
// itself, so a step waits on the step before only along the bands.
struct QuadSection {
  __m256d b0, c1, c2, a1, a2, z1, z2;
};

FENWA_AVX2 inline __m256d Quad(__m128d low, __m128d high) { return _mm256_set_m128d(high, low); }
FENWA_AVX2 inline __m128d Low(__m256d v) { return _mm256_castpd256_pd128(v); }
FENWA_AVX2 inline __m128d High(__m256d v) { return _mm256_extractf128_pd(v, 1); }

FENWA_AVX2 inline QuadSection LoadQuad(const EqPairSections& s, int low, int high) {
  const PairSection l = LoadSection(*s.left[low], *s.right[low]);
  PairSection h{};
  if (high < s.bands) h = LoadSection(*s.left[high], *s.right[high]);
  return {Quad(l.b0, h.b0), Quad(l.c1, h.c1), Quad(l.c2, h.c2), Quad(l.a1, h.a1),
          Quad(l.a2, h.a2), Quad(l.z1, h.z1), Quad(l.z2, h.z2)};
}

FENWA_AVX2 inline void StoreQuadState(const QuadSection& q, const EqPairSections& s, int low, int high) {
  PairSection half{};
  half.z1 = Low(q.z1);
  half.z2 = Low(q.z2);
  StoreState(half, *s.left[low], *s.right[low]);
  if (high < s.bands) {
    half.z1 = High(q.z1);
    half.z2 = High(q.z2);
    StoreState(half, *s.left[high], *s.right[high]);
  }
}

FENWA_AVX2 inline __m256d AbsQuad(__m256d v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }

// eq_lanes::Step over four lanes.
FENWA_AVX2 inline __m256d StepQuad(QuadSection& s, __m256d x) {
  const __m256d y = _mm256_add_pd(_mm256_mul_pd(s.b0, x), s.z1);
  __m256d z1 = _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(s.c1, x), s.z2), _mm256_mul_pd(s.a1, s.z1));
  __m256d z2 = _mm256_sub_pd(_mm256_mul_pd(s.c2, x), _mm256_mul_pd(s.a2, s.z1));
  const __m256d silent = _mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_EQ_OQ);
  if (_mm256_movemask_pd(silent) != 0) {
    const __m256d small = _mm256_set1_pd(1e-30);
    const __m256d settled = _mm256_and_pd(silent, _mm256_and_pd(_mm256_cmp_pd(AbsQuad(z1), small, _CMP_LT_OQ),
                                                                _mm256_cmp_pd(AbsQuad(z2), small, _CMP_LT_OQ)));
    z1 = _mm256_andnot_pd(settled, z1);
    z2 = _mm256_andnot_pd(settled, z2);
  }
  s.z1 = z1;
  s.z2 = z2;
  return y;
}

// eq_lanes::FlushPair over four lanes.
template <class T>
FENWA_AVX2 inline __m256d FlushQuad(__m256d y) {
  if constexpr (sizeof(T) == sizeof(float)) {
    const __m256d tiny = _mm256_cmp_pd(AbsQuad(y), _mm256_set1_pd(kFloatFlushBelow), _CMP_LT_OQ);
    return _mm256_andnot_pd(tiny, _mm256_cvtps_pd(_mm256_cvtpd_ps(y)));
  } else {
    return _mm256_andnot_pd(_mm256_cmp_pd(AbsQuad(y), _mm256_set1_pd(DBL_MIN), _CMP_LT_OQ), y);
  }
}

template <int D>
struct Avx2Wavefront {
  static constexpr int K = (D + 1) / 2;

  // Band b's pair among the quads' outputs.
  FENWA_AVX2 static __m128d BandPair(const __m256d* quads, int b) {
    return b < K ? Low(quads[b]) : High(quads[b - K]);
  }

  template <class T>
  FENWA_AVX2 static void Run(const EqPairSections& s, const T* inLeft, const T* inRight, T* outLeft, T* outRight,
                             int n) {
    QuadSection quad[K];
    __m256d last[K];  // each band's output of the step before
    for (int k = 0; k < K; ++k) {
      quad[k] = LoadQuad(s, k, k + K);
      last[k] = _mm256_setzero_pd();
    }
    const int steady = n - D + 1;  // steps 0 .. steady - 1 run every band
    int t = 1 - D;
    for (; t < std::min(0, steady); ++t) Step<T, true>(quad, last, inLeft, inRight, outLeft, outRight, t, n);
    for (; t < steady; ++t) Step<T, false>(quad, last, inLeft, inRight, outLeft, outRight, t, n);
    for (; t < n; ++t) Step<T, true>(quad, last, inLeft, inRight, outLeft, outRight, t, n);
    for (int k = 0; k < K; ++k) StoreQuadState(quad[k], s, k, k + K);
  }

  // Quad k's step; at the edges a half whose band has no sample keeps its
  // state (its output goes only to bands without a sample either).
  template <class T, bool kEdge>
  FENWA_AVX2 static __m256d StepAt(QuadSection& q, __m256d x, int k, int t, int n) {
    if (!kEdge) return FlushQuad<T>(StepQuad(q, x));
    const bool low = BandRuns(k, D, t, n), high = k + K < D && BandRuns(k + K, D, t, n);
    if (!low && !high) return x;
    const __m256d z1 = q.z1, z2 = q.z2;
    const __m256d y = FlushQuad<T>(StepQuad(q, x));
    if (low != high) {
      const __m256d keep = low ? _mm256_set_pd(-1.0, -1.0, 0.0, 0.0) : _mm256_set_pd(0.0, 0.0, -1.0, -1.0);
      q.z1 = _mm256_blendv_pd(q.z1, z1, keep);
      q.z2 = _mm256_blendv_pd(q.z2, z2, keep);
    }
    return y;
  }

  template <class T, bool kEdge>
  FENWA_AVX2 static void Step(QuadSection* quad, __m256d* last, const T* inLeft, const T* inRight, T* outLeft,
                              T* outRight, int t, int n) {
    const __m128d wrapped = Low(last[K - 1]);  // band K - 1's, for band K
    for (int k = K - 1; k > 0; --k) last[k] = StepAt<T, kEdge>(quad[k], last[k - 1], k, t, n);
    const bool input = !kEdge || t + D - 1 < n;
    const __m256d first = Quad(input ? LoadPair(inLeft, inRight, t + D - 1) : _mm_setzero_pd(), wrapped);
    last[0] = StepAt<T, kEdge>(quad[0], first, 0, t, n);
    if (!kEdge || t >= 0) StorePair(BandPair(last, D - 1), outLeft, outRight, t);
  }
};

// One band: the two channels in the lanes of one SSE2 vector, as in the
// SSE2 cascade, with two frames read and written at a time. Its recursion
// is all the band has to run, so the frames around it cost what it does.
struct Avx2SingleBand {
  // Frames i and i + 1 of both channels.
  FENWA_AVX2 static void LoadFrames(const float* left, const float* right, int i, __m128d& x0, __m128d& x1) {
    const __m128 lr = _mm_unpacklo_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(left + i))),
                                      _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(right + i))));
    x0 = _mm_cvtps_pd(lr);
    x1 = _mm_cvtps_pd(_mm_movehl_ps(lr, lr));
  }
  FENWA_AVX2 static void LoadFrames(const double* left, const double* right, int i, __m128d& x0, __m128d& x1) {
    const __m128d l = _mm_loadu_pd(left + i), r = _mm_loadu_pd(right + i);
    x0 = _mm_unpacklo_pd(l, r);
    x1 = _mm_unpackhi_pd(l, r);
  }

  // eq_kernel::Output of both frames, stored.
  FENWA_AVX2 static void StoreFrames(__m128d y0, __m128d y1, float* left, float* right, int i) {
    const __m128 f = _mm_movelh_ps(_mm_cvtpd_ps(y0), _mm_cvtpd_ps(y1));  // l0 r0 l1 r1
    const __m128 tiny = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), f), _mm_set1_ps(FLT_MIN));
    const __m128 out = _mm_shuffle_ps(_mm_andnot_ps(tiny, f), _mm_andnot_ps(tiny, f), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storel_pi(reinterpret_cast<__m64*>(left + i), out);
    _mm_storeh_pi(reinterpret_cast<__m64*>(right + i), out);
  }
  FENWA_AVX2 static void StoreFrames(__m128d y0, __m128d y1, double* left, double* right, int i) {
    y0 = FlushPair<double>(y0);
    y1 = FlushPair<double>(y1);
    _mm_storeu_pd(left + i, _mm_unpacklo_pd(y0, y1));
    _mm_storeu_pd(right + i, _mm_unpackhi_pd(y0, y1));
  }

  template <class T>
  FENWA_AVX2 static void Run(const EqPairSections& s, const T* inLeft, const T* inRight, T* outLeft, T* outRight,
                             int n) {
    PairSection band = LoadSection(*s.left[0], *s.right[0]);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
      __m128d x0, x1;
      LoadFrames(inLeft, inRight, i, x0, x1);
      const __m128d y0 = eq_lanes::Step(band, x0);
      const __m128d y1 = eq_lanes::Step(band, x1);
      StoreFrames(y0, y1, outLeft, outRight, i);
    }
    if (i < n) StorePair(FlushPair<T>(eq_lanes::Step(band, LoadPair(inLeft, inRight, i))), outLeft, outRight, i);
    StoreState(band, *s.left[0], *s.right[0]);
    eq_kernel::Guard(s.left[0]->z1, s.left[0]->z2);
    eq_kernel::Guard(s.right[0]->z1, s.right[0]->z2);
  }
};

// Two bands fill a single quad, which would then feed itself: the SSE2
// layout, a vector per band, keeps their steps apart.
template <class T>
void Avx2Pair(const EqPairSections& s, const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) {
  if (s.bands == 1) {
    if (n > 0) Avx2SingleBand::Run(s, inLeft, inRight, outLeft, outRight, n);
    return;
  }
  if (s.bands == 2) {
    Sse2EqCascade()->For<T>()(s, inLeft, inRight, outLeft, outRight, n);
    return;
  }
  eq_wavefront::Run<T, Avx2Wavefront>(s, inLeft, inRight, outLeft, outRight, n);
}

}  // namespace

const EqCascadeKernels* Avx2EqCascade() noexcept {
  return &KernelTable<EqPairKernel, &Avx2Pair<float>, &Avx2Pair<double>>();
}

#else

const EqCascadeKernels* Avx2EqCascade() noexcept { return nullptr; }

#endif
