/*
 * Fills the kernel tables for early reflections: the scalar entry runs the plain loop from output
 * 0, and TapRender keeps one choice for the process.
 */
#include "plugins/ambrel/dsp/tap_render.h"

namespace {

template <class T>
void RenderAll(const TapTable& taps, const T* base, const TapOutputs<T>& out, int n) {
  RenderTapsScalar(taps, base, out, 0, n);
}

}  // namespace

const TapRenderKernels& ScalarTapRender() noexcept {
  return KernelTable<TapRenderKernel, &RenderAll<float>, &RenderAll<double>>();
}

const TapRenderKernels& TapRender() noexcept {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const TapRenderKernels& chosen = WidestKernels(ScalarTapRender(), Sse2TapRender(), Avx2TapRender());
  return chosen;
}
