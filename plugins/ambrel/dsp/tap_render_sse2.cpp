#include "plugins/ambrel/dsp/tap_render.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <emmintrin.h>

// The SSE2 helpers have a namespace of their own: their AVX2 twins share
// their names and may be compiled in the same unit.
namespace {
namespace sse2 {

// Four outputs at a time, held across the taps.
void RenderFloat(const TapTable& taps, const float* base, const TapOutputs<float>& out, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 dl = _mm_loadu_ps(out.diffuseLeft + i), dr = _mm_loadu_ps(out.diffuseRight + i);
    __m128 sl = _mm_loadu_ps(out.specularLeft + i), sr = _mm_loadu_ps(out.specularRight + i);
    for (int t = taps.count - 1; t >= 0; --t) {
      const __m128 backwards = _mm_loadu_ps(base + taps.delay[t] - i - 3);
      const __m128 x = _mm_shuffle_ps(backwards, backwards, _MM_SHUFFLE(0, 1, 2, 3));
      dl = _mm_add_ps(dl, _mm_mul_ps(x, _mm_set1_ps(taps.diffuseLeft[t])));
      dr = _mm_add_ps(dr, _mm_mul_ps(x, _mm_set1_ps(taps.diffuseRight[t])));
      sl = _mm_add_ps(sl, _mm_mul_ps(x, _mm_set1_ps(taps.specularLeft[t])));
      sr = _mm_add_ps(sr, _mm_mul_ps(x, _mm_set1_ps(taps.specularRight[t])));
    }
    _mm_storeu_ps(out.diffuseLeft + i, dl);
    _mm_storeu_ps(out.diffuseRight + i, dr);
    _mm_storeu_ps(out.specularLeft + i, sl);
    _mm_storeu_ps(out.specularRight + i, sr);
  }
  RenderTapsScalar(taps, base, out, i, n);
}

void RenderDouble(const TapTable& taps, const double* base, const TapOutputs<double>& out, int n) {
  RenderTapsScalar(taps, base, out, 0, n);
}

}  // namespace sse2
}  // namespace

const TapRenderKernels* Sse2TapRender() noexcept {
  return &KernelTable<TapRenderKernel, &sse2::RenderFloat, &sse2::RenderDouble>();
}

#else

const TapRenderKernels* Sse2TapRender() noexcept { return nullptr; }

#endif
