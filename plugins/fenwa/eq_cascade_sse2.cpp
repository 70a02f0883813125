/*
 * Filters two channels at once through the enabled bands, one vector per band. Sse2EqCascade gives
 * out the table of the float and double kernels. A kernel goes through eq_wavefront::Run, which
 * picks D from the band count; Sse2Wavefront then works on copies of the sections and writes their
 * state back after the last step.
 */
#include "plugins/fenwa/eq_cascade_lanes.h"
#include "plugins/fenwa/eq_cascade_wavefront.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)

namespace {

using namespace eq_lanes;
using eq_wavefront::BandRuns;

// One vector per band, its lanes the left and the right channel.
template <int D>
struct Sse2Wavefront {
  template <class T>
  static void Run(const EqPairSections& s, const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) {
    PairSection band[D];
    __m128d last[D] = {};  // each band's output of the step before
    for (int b = 0; b < D; ++b) band[b] = LoadSection(*s.left[b], *s.right[b]);
    // With D = 3 and n = 8 steady is 6: steps -2 and -1 lead in, 0 to 5 need no check, 6 and 7 run
    // out. If n < D, steady is 0 or less and the middle loop is empty.
    const int steady = n - D + 1;  // steps 0 .. steady - 1 run every band
    int t = 1 - D;
    for (; t < std::min(0, steady); ++t) Step<T, true>(band, last, inLeft, inRight, outLeft, outRight, t, n);
    for (; t < steady; ++t) Step<T, false>(band, last, inLeft, inRight, outLeft, outRight, t, n);
    for (; t < n; ++t) Step<T, true>(band, last, inLeft, inRight, outLeft, outRight, t, n);
    for (int b = 0; b < D; ++b) StoreState(band[b], *s.left[b], *s.right[b]);
  }

  template <class T, bool kEdge>
  static void Step(PairSection* band, __m128d* last, const T* inLeft, const T* inRight, T* outLeft, T* outRight,
                   int t, int n) {
    // Highest band first: last[b - 1] must still hold the output of the step before.
    for (int b = D - 1; b > 0; --b)
      if (!kEdge || BandRuns(b, D, t, n)) last[b] = FlushPair<T>(eq_lanes::Step(band[b], last[b - 1]));
    if (!kEdge || BandRuns(0, D, t, n))
      last[0] = FlushPair<T>(eq_lanes::Step(band[0], LoadPair(inLeft, inRight, t + D - 1)));
    if (!kEdge || t >= 0) StorePair(last[D - 1], outLeft, outRight, t);
  }
};

template <class T>
void Sse2Pair(const EqPairSections& s, const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) {
  eq_wavefront::Run<T, Sse2Wavefront>(s, inLeft, inRight, outLeft, outRight, n);
}

}  // namespace

const EqCascadeKernels* Sse2EqCascade() noexcept {
  return &KernelTable<EqPairKernel, &Sse2Pair<float>, &Sse2Pair<double>>();
}

#else

const EqCascadeKernels* Sse2EqCascade() noexcept { return nullptr; }

#endif
