#pragma once

// The early reflections of one source over a block: for every tap, from the
// last to the first, out[i] += x * gain on four outputs, where x is the
// line's sample at base + delay - i. The vector kernels hold a run of
// outputs in registers across the taps and add in the same order, so they
// give the scalar loop's sums bit for bit.

#include "plugins/base/sample_type_kernels.h"

struct TapTable {
  const int* delay;
  const float* diffuseLeft;
  const float* diffuseRight;
  const float* specularLeft;
  const float* specularRight;
  int count;
};

template <class T>
struct TapOutputs {
  T* diffuseLeft;
  T* diffuseRight;
  T* specularLeft;
  T* specularRight;
};

template <class T>
using TapRenderKernel = void (*)(const TapTable& taps, const T* base, const TapOutputs<T>& out, int n);

using TapRenderKernels = SampleTypeKernels<TapRenderKernel>;

// Outputs [from, n) tap by tap.
template <class T>
void RenderTapsScalar(const TapTable& taps, const T* base, const TapOutputs<T>& out, int from, int n) {
  for (int t = taps.count - 1; t >= 0; --t) {
    const T* tap = base + taps.delay[t];
    const T dl = taps.diffuseLeft[t], dr = taps.diffuseRight[t];
    const T sl = taps.specularLeft[t], sr = taps.specularRight[t];
    for (int i = from; i < n; ++i) {
      const T x = tap[-i];
      out.diffuseLeft[i] += x * dl;
      out.diffuseRight[i] += x * dr;
      out.specularLeft[i] += x * sl;
      out.specularRight[i] += x * sr;
    }
  }
}

const TapRenderKernels& ScalarTapRender() noexcept;
// Null where the build has none; whether the processor runs AVX2 is the
// caller's question. Their double entries are the scalar ones.
const TapRenderKernels* Sse2TapRender() noexcept;
const TapRenderKernels* Avx2TapRender() noexcept;
// The kernels the taps use, chosen once from the processor.
const TapRenderKernels& TapRender() noexcept;
