/*
 * Supplies the scalar kernel table and picks the one the filters run.
 */
#include "plugins/fenwa/eq_cascade.h"

const EqCascadeKernels& ScalarEqCascade() noexcept {
  return KernelTable<EqPairKernel, &EqScalarPair<float>, &EqScalarPair<double>>();
}

const EqCascadeKernels& EqCascade() noexcept {
  // The static's initialiser runs once, even when several threads arrive together.
  static const EqCascadeKernels& chosen = WidestKernels(ScalarEqCascade(), Sse2EqCascade(), Avx2EqCascade());
  return chosen;
}
