/*
 * Renders early reflections with AVX2, eight float outputs per pass, and falls back to the scalar
 * loop for the leftover outputs and for double samples. The exported getter hands out both kernels
 * as one table, or null in builds without the x86 vector paths.
 */
#include "plugins/ambrel/dsp/tap_render.h"

#if defined(MORBRIX_X86_VECTOR_PATHS)
#include <immintrin.h>

namespace {

// Every function that touches a 256-bit register carries the attribute. No
// FMA: products and sums stay separately rounded, as in the scalar loop.
#define AMBREL_AVX2 __attribute__((target("avx2")))

// Eight outputs at a time, held across the taps.
AMBREL_AVX2 void RenderFloat(const TapTable& taps, const float* base, const TapOutputs<float>& out, int n) {
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256 dl = _mm256_loadu_ps(out.diffuseLeft + i), dr = _mm256_loadu_ps(out.diffuseRight + i);
    __m256 sl = _mm256_loadu_ps(out.specularLeft + i), sr = _mm256_loadu_ps(out.specularRight + i);
    for (int t = taps.count - 1; t >= 0; --t) {
      // Output i + k needs the sample at delay - i - k, so memory runs against the outputs: the
      // load starts at the oldest sample and is reversed. With delay 100 and i = 8 it reads
      // base[85] to base[92], and base[92] lands in lane 0 for output 8.
      const __m256 x = _mm256_permutevar8x32_ps(_mm256_loadu_ps(base + taps.delay[t] - i - 7), reverse);
      dl = _mm256_add_ps(dl, _mm256_mul_ps(x, _mm256_broadcast_ss(taps.diffuseLeft + t)));
      dr = _mm256_add_ps(dr, _mm256_mul_ps(x, _mm256_broadcast_ss(taps.diffuseRight + t)));
      sl = _mm256_add_ps(sl, _mm256_mul_ps(x, _mm256_broadcast_ss(taps.specularLeft + t)));
      sr = _mm256_add_ps(sr, _mm256_mul_ps(x, _mm256_broadcast_ss(taps.specularRight + t)));
    }
    _mm256_storeu_ps(out.diffuseLeft + i, dl);
    _mm256_storeu_ps(out.diffuseRight + i, dr);
    _mm256_storeu_ps(out.specularLeft + i, sl);
    _mm256_storeu_ps(out.specularRight + i, sr);
  }
  // With n = 20 the vectors cover outputs 0 to 15 and this call 16 to 19; below 8 it does
  // everything.
  RenderTapsScalar(taps, base, out, i, n);
}

void RenderDouble(const TapTable& taps, const double* base, const TapOutputs<double>& out, int n) {
  RenderTapsScalar(taps, base, out, 0, n);
}

}  // namespace

const TapRenderKernels* Avx2TapRender() noexcept {
  return &KernelTable<TapRenderKernel, &RenderFloat, &RenderDouble>();
}

#else

const TapRenderKernels* Avx2TapRender() noexcept { return nullptr; }

#endif
