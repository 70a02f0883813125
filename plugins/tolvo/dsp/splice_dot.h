#pragma once

// The splice search's correlation of two runs: the sum of a[i] x b[i] in
// double, as DotProduct<double> sums it (four partial sums by index mod 4,
// the tail in the first). The vector kernels keep the four sums in four
// double lanes and give the scalar kernel's sum bit for bit.

#include "plugins/base/sample_type_kernels.h"

template <class T>
using SpliceDotKernel = double (*)(const T* a, const T* b, int n);

using SpliceDotKernels = SampleTypeKernels<SpliceDotKernel>;

const SpliceDotKernels& ScalarSpliceDot() noexcept;
// Null where the build has none; whether the processor runs AVX2 is the
// caller's question.
const SpliceDotKernels* Sse2SpliceDot() noexcept;
const SpliceDotKernels* Avx2SpliceDot() noexcept;
// The kernels the splice search uses, chosen once from the processor.
const SpliceDotKernels& SpliceDot() noexcept;
