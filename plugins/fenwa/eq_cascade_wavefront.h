#pragma once

// The frame of the vector cascades: a wavefront over the bands. With D
// enabled bands, step t runs band j on sample t + D - 1 - j, so that every
// band of a step takes the output band j - 1 made in the step before, and
// the D recursions of a channel run side by side. The steps run from
// t = 1 - D to n - 1; in the first and last D - 1 of them some bands have
// no sample (below 0 or past the block) and leave their state alone.

#include "plugins/fenwa/eq_cascade.h"

namespace eq_wavefront {

// Whether band `band` of D has a sample in step t of a block of n.
inline bool BandRuns(int band, int d, int t, int n) {
  const int sample = t + d - 1 - band;
  return sample >= 0 && sample < n;
}

// The cascade with Wavefront<D>::Run (1 <= D <= 6) for the steps, then the
// guard of every section, as the band-by-band kernel has it.
template <class T, template <int> class Wavefront>
void Run(const EqPairSections& s, const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) {
  if (n <= 0) return;
  switch (s.bands) {
    case 1: Wavefront<1>::Run(s, inLeft, inRight, outLeft, outRight, n); break;
    case 2: Wavefront<2>::Run(s, inLeft, inRight, outLeft, outRight, n); break;
    case 3: Wavefront<3>::Run(s, inLeft, inRight, outLeft, outRight, n); break;
    case 4: Wavefront<4>::Run(s, inLeft, inRight, outLeft, outRight, n); break;
    case 5: Wavefront<5>::Run(s, inLeft, inRight, outLeft, outRight, n); break;
    case 6: Wavefront<6>::Run(s, inLeft, inRight, outLeft, outRight, n); break;
    default: return;
  }
  for (int j = 0; j < s.bands; ++j) {
    eq_kernel::Guard(s.left[j]->z1, s.left[j]->z2);
    eq_kernel::Guard(s.right[j]->z1, s.right[j]->z2);
  }
}

}  // namespace eq_wavefront
