#include "plugins/fenwa/eq_cascade.h"

const EqCascadeKernels& ScalarEqCascade() noexcept {
  static const EqCascadeKernels kernels{&EqScalarPair<float>, &EqScalarPair<double>};
  return kernels;
}

const EqCascadeKernels& EqCascade() noexcept {
  static const EqCascadeKernels& chosen = WidestKernels(ScalarEqCascade(), Sse2EqCascade(), Avx2EqCascade());
  return chosen;
}
