/*
 * Finds where new input best continues the output already made. WeightReference prepares the
 * weighted reference and its energy, FindSpliceOffset slides it along the search rows through
 * SpliceCorrelation, and SpliceMatchQuality compares the winning correlation with that energy, so
 * all must work from the same reference and length.
 */
#include "plugins/tolvo/dsp/splice_search.h"

#include <algorithm>
#include <limits>

#include "plugins/tolvo/dsp/splice_dot.h"

template <typename T>
double WeightReference(const T* reference, T* weighted, int channels, int stride, int length) {
  double energy = 0.0;
  for (int c = 0; c < channels; ++c) {
    const T* a = reference + static_cast<long>(c) * stride;
    T* b = weighted + static_cast<long>(c) * stride;
    for (int j = 0; j < length; ++j) {
      // For length 8 the factors are 0, 7, 12, 15, 16, 15, 12, 7; none is negative, so neither is
      // the energy.
      b[j] = static_cast<T>(static_cast<T>(length - j) * static_cast<T>(j) * a[j]);
      energy += static_cast<double>(b[j]) * static_cast<double>(a[j]);
    }
  }
  return energy;
}

template <typename T>
double SpliceCorrelation(const T* weighted, const T* search, int channels, int stride,
                         int searchStride, int length, int offset) {
  const SpliceDotKernel<T> dot = SpliceDot().For<T>();
  double sum = 0.0;
  for (int c = 0; c < channels; ++c) {
    const T* b = weighted + static_cast<long>(c) * stride;
    const T* s = search + static_cast<long>(c) * searchStride + offset;
    sum += dot(b, s, length);
  }
  return sum;
}

template <typename T>
SpliceMatch FindSpliceOffset(const T* weighted, const T* search, int channels, int stride,
                             int searchStride, int length, int range, bool exhaustive) {
  // min() is the smallest positive normal double, not the most negative value, so a correlation of
  // zero or below cannot win.
  SpliceMatch best{0, std::numeric_limits<double>::min()};
  auto consider = [&](int offset) {
    const double correlation =
        SpliceCorrelation(weighted, search, channels, stride, searchStride, length, offset);
    if (correlation > best.correlation) best = {offset, correlation};
  };
  if (exhaustive) {
    for (int offset = 0; offset <= range; ++offset) consider(offset);
    return best;
  }
  for (int offset = 0; offset <= range; offset += 32) consider(offset);
  // The steps add up to 31, enough to reach the offsets between two grid points. The upper try
  // starts from best as the lower one left it.
  for (int step = 16; step >= 1; step /= 2) {
    const int below = best.offset - step;
    if (below > 0 && below <= range) consider(below);
    const int above = best.offset + step;
    if (above > 0 && above <= range) consider(above);
  }
  return best;
}

float SpliceMatchQuality(double correlation, double energy) {
  if (!(energy > 0.0)) return 1.0f;
  // Half the reference energy or less gives 0 and the full energy 1; three quarters give 0.75 * 2
  // - 1 = 0.5.
  const double quality = correlation / energy * 2.0 - 1.0;
  return static_cast<float>(std::clamp(quality, 0.0, 1.0));
}

#define TOLVO_SPLICE_SEARCH(T)                                                                 \
  template double WeightReference<T>(const T*, T*, int, int, int);                             \
  template double SpliceCorrelation<T>(const T*, const T*, int, int, int, int, int);           \
  template SpliceMatch FindSpliceOffset<T>(const T*, const T*, int, int, int, int, int, bool);
TOLVO_SPLICE_SEARCH(float)
TOLVO_SPLICE_SEARCH(double)
