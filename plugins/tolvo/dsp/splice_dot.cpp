/*
 * Sums in double for either sample type, so that float input loses no precision in the total, and
 * fixes the choice of kernels on SpliceDot's first call.
 */
#include "plugins/tolvo/dsp/splice_dot.h"

#include "plugins/tolvo/dsp/dot_product.h"

namespace {

template <class T>
double ScalarDot(const T* a, const T* b, int n) {
  return DotProduct<double>(a, b, n);
}

}  // namespace

const SpliceDotKernels& ScalarSpliceDot() noexcept {
  return KernelTable<SpliceDotKernel, &ScalarDot<float>, &ScalarDot<double>>();
}

const SpliceDotKernels& SpliceDot() noexcept {
  static const SpliceDotKernels& chosen = WidestKernels(ScalarSpliceDot(), Sse2SpliceDot(), Avx2SpliceDot());
  return chosen;
}
