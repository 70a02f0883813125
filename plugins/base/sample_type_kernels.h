#pragma once

// A kernel for each sample type the hosts process in, and the choice among
// an effect's scalar, SSE2 and AVX2 kernels, made from the processor.

#include "plugins/base/processor_features.h"

template <template <class> class Signature>
struct SampleTypeKernels {
  Signature<float> forFloat = nullptr;
  Signature<double> forDouble = nullptr;

  template <class T>
  Signature<T> For() const {
    if constexpr (sizeof(T) == sizeof(float)) {
      return forFloat;
    } else {
      return forDouble;
    }
  }
};

// The table of a float and a double kernel, made once.
template <template <class> class Signature, Signature<float> forFloat, Signature<double> forDouble>
const SampleTypeKernels<Signature>& KernelTable() noexcept {
  static const SampleTypeKernels<Signature> table{forFloat, forDouble};
  return table;
}

// The widest kernels the processor runs: avx2 and sse2 are null where the
// build has none.
template <class Kernels>
const Kernels& WidestKernels(const Kernels& scalar, const Kernels* sse2, const Kernels* avx2) noexcept {
  if (avx2 != nullptr && ProcessorRunsAvx2()) return *avx2;
  return sse2 != nullptr ? *sse2 : scalar;
}
