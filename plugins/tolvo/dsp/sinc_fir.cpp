/*
 * Wraps DotProduct as the plain filter and picks once, on first use, the table the resampler runs.
 */
#include "plugins/tolvo/dsp/sinc_fir.h"

#include "plugins/tolvo/dsp/dot_product.h"
#include "plugins/tolvo/dsp/stretch_lengths.h"

namespace {

// The last output reads up to line[count + 63], so line must hold count + 64 samples.
template <class T>
void ScalarFir(const T* kernel, const T* line, T* out, int count) {
  for (int j = 0; j < count; ++j) out[j] = DotProduct<T>(kernel, line + j, kSincTaps);
}

}  // namespace

const SincFirKernels& ScalarSincFir() noexcept {
  return KernelTable<SincFirKernel, &ScalarFir<float>, &ScalarFir<double>>();
}

const SincFirKernels& SincFir() noexcept {
  static const SincFirKernels& chosen = WidestKernels(ScalarSincFir(), Sse2SincFir(), Avx2SincFir());
  return chosen;
}
