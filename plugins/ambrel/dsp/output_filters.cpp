/*
 * Runs two stereo filters in series, low cut then high cut, and adds the result to the outputs. On
 * the vector path FilterLanes loads both channels' coefficients and state, works through the block
 * in registers and stores the state back at the end; otherwise each channel goes through
 * FilterChannel. Both paths round to the sample type after each filter, so they follow the same
 * arithmetic.
 */
#include "plugins/ambrel/dsp/output_filters.h"

#include "plugins/base/processor_features.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <emmintrin.h>

#include <limits>

namespace {

// One filter of both channels, lane 0 left.
struct FilterLanes {
  // _mm_set_pd takes the high lane first, hence right before left.
  FilterLanes(const OutputFilter& l, const OutputFilter& r)
      : b0(_mm_set_pd(r.b0, l.b0)), b1(_mm_set_pd(r.b1, l.b1)), b2(_mm_set_pd(r.b2, l.b2)),
        a1(_mm_set_pd(r.a1, l.a1)), a2(_mm_set_pd(r.a2, l.a2)), minusA2(_mm_set_pd(-r.a2, -l.a2)),
        s1(_mm_set_pd(r.s1, l.s1)), s2(_mm_set_pd(r.s2, l.s2)) {}

  // Without this the next block would restart from the old state, and Active would not see a
  // filter that has settled.
  void StoreState(OutputFilter& l, OutputFilter& r) const {
    _mm_storel_pd(&l.s1, s1);
    _mm_storeh_pd(&r.s1, s1);
    _mm_storel_pd(&l.s2, s2);
    _mm_storeh_pd(&r.s2, s2);
  }

  // OutputFilter::Process in both lanes: each lane takes the recursion its
  // input asks for.
  __m128d Process(__m128d x) {
    const __m128d y = _mm_add_pd(_mm_mul_pd(b0, x), s1);
    const __m128d sound1 = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(b1, x), _mm_mul_pd(a1, y)), s2);
    const __m128d sound2 = _mm_sub_pd(_mm_mul_pd(b2, x), _mm_mul_pd(a2, y));
    // NaN compares unequal to zero, so it takes the sounding recursion, as in the scalar code.
    const __m128d silent = _mm_cmpeq_pd(x, _mm_setzero_pd());
    if (_mm_movemask_pd(silent) == 0) {
      s1 = sound1;
      s2 = sound2;
      return y;
    }
    __m128d quiet1 = _mm_sub_pd(s2, _mm_mul_pd(a1, y));
    __m128d quiet2 = _mm_mul_pd(minusA2, y);
    const __m128d abs = _mm_set1_pd(-0.0), small = _mm_set1_pd(1e-30);
    // A lane is settled when both its states are below 1e-30 in magnitude; states of 1e-31 and
    // 1e-29 are both kept.
    const __m128d settled = _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(abs, quiet1), small),
                                       _mm_cmplt_pd(_mm_andnot_pd(abs, quiet2), small));
    quiet1 = _mm_andnot_pd(settled, quiet1);
    quiet2 = _mm_andnot_pd(settled, quiet2);
    // Picks per lane: with silence on the left and sound on the right, lane 0 takes quiet1 and
    // lane 1 takes sound1.
    s1 = _mm_or_pd(_mm_and_pd(silent, quiet1), _mm_andnot_pd(silent, sound1));
    s2 = _mm_or_pd(_mm_and_pd(silent, quiet2), _mm_andnot_pd(silent, sound2));
    return y;
  }

  __m128d b0, b1, b2, a1, a2, minusA2, s1, s2;
};

// FilterOutput in both lanes, made double again.
template <typename Sample>
__m128d Output(__m128d y) {
  // Narrowing comes before the test, so 1e-40, a normal double but subnormal as a float, becomes
  // zero.
  if constexpr (sizeof(Sample) == sizeof(float)) {
    const __m128 f = _mm_cvtpd_ps(y);
    const __m128 tiny =
        _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), f), _mm_set1_ps(std::numeric_limits<float>::min()));
    return _mm_cvtps_pd(_mm_andnot_ps(tiny, f));
  } else {
    const __m128d tiny = _mm_cmplt_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), y),
                                      _mm_set1_pd(std::numeric_limits<double>::min()));
    return _mm_andnot_pd(tiny, y);
  }
}

template <typename Sample>
__m128d LoadPair(const Sample* left, const Sample* right, int i) {
  return _mm_set_pd(static_cast<double>(right[i]), static_cast<double>(left[i]));
}

}  // namespace

template <typename Sample>
void FilterChannels(const OutputFilterPair& f, const Sample* inLeft, const Sample* inRight, Sample* left,
                    Sample* right, int n) {
  FilterLanes lowCut(f.lowCutLeft, f.lowCutRight), highCut(f.highCutLeft, f.highCutRight);
  for (int i = 0; i < n; ++i) {
    const __m128d low = Output<Sample>(lowCut.Process(LoadPair(inLeft, inRight, i)));
    const __m128d high = Output<Sample>(highCut.Process(low));
    left[i] += static_cast<Sample>(_mm_cvtsd_f64(high));
    right[i] += static_cast<Sample>(_mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
  }
  lowCut.StoreState(f.lowCutLeft, f.lowCutRight);
  highCut.StoreState(f.highCutLeft, f.highCutRight);
}

#else

template <typename Sample>
void FilterChannels(const OutputFilterPair& f, const Sample* inLeft, const Sample* inRight, Sample* left,
                    Sample* right, int n) {
  FilterChannel(f.lowCutLeft, f.highCutLeft, inLeft, left, n);
  FilterChannel(f.lowCutRight, f.highCutRight, inRight, right, n);
}

#endif

// The header declares these two extern, so other users link to the copies made here.
template void FilterChannels<float>(const OutputFilterPair&, const float*, const float*, float*, float*, int);
template void FilterChannels<double>(const OutputFilterPair&, const double*, const double*, double*, double*, int);
