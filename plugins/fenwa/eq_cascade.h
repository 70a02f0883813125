#pragma once

// The enabled bands of one channel pair run in series over a block. Every
// filter set runs its pairs through the kernels chosen for the processor;
// the vector kernels give the scalar kernel's outputs and states bit for
// bit (the same double operations in the same order, lane by lane).

#include "plugins/base/sample_type_kernels.h"
#include "plugins/fenwa/eq_biquad.h"
#include "plugins/fenwa/eq_parameters.h"

// The sections of the enabled bands, in the order they run.
struct EqPairSections {
  EqBiquad* left[kEqBandCount] = {};
  EqBiquad* right[kEqBandCount] = {};
  int bands = 0;
};

// The first band reads the inputs and writes the outputs, every later band
// runs on the outputs in place; inputs may be the outputs.
template <class T>
using EqPairKernel = void (*)(const EqPairSections& sections, const T* inLeft, const T* inRight, T* outLeft,
                              T* outRight, int n);

using EqCascadeKernels = SampleTypeKernels<EqPairKernel>;

// The band-by-band reference.
template <class T>
void EqScalarPair(const EqPairSections& s, const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) {
  for (int b = 0; b < s.bands; ++b) {
    EqProcessPair(*s.left[b], *s.right[b], b == 0 ? inLeft : outLeft, b == 0 ? inRight : outRight, outLeft,
                  outRight, n);
  }
}

const EqCascadeKernels& ScalarEqCascade() noexcept;
// The vector kernels: null where the build has none. Whether the processor
// runs AVX2 is the caller's question.
const EqCascadeKernels* Sse2EqCascade() noexcept;
const EqCascadeKernels* Avx2EqCascade() noexcept;
// The kernels every filter set uses, chosen once from the processor.
const EqCascadeKernels& EqCascade() noexcept;
