#pragma once

// The resampler's 65-tap filter over a run of samples: out[j] is the dot
// product of the kernel with line[j .. j + 64], oldest first, summed as
// DotProduct<T> sums it (four partial sums by index mod 4, the last tap in
// the first). The vector kernels keep those four sums in four lanes and
// give the scalar kernel's results bit for bit.

#include "plugins/base/sample_type_kernels.h"

template <class T>
using SincFirKernel = void (*)(const T* kernel, const T* line, T* out, int count);

using SincFirKernels = SampleTypeKernels<SincFirKernel>;

const SincFirKernels& ScalarSincFir() noexcept;
// Null where the build has none; whether the processor runs AVX2 is the
// caller's question.
const SincFirKernels* Sse2SincFir() noexcept;
const SincFirKernels* Avx2SincFir() noexcept;
// The kernels the resampler uses, chosen once from the processor.
const SincFirKernels& SincFir() noexcept;
