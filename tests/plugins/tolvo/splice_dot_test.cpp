#include "plugins/tolvo/dsp/splice_dot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

// Every vector correlation against the scalar one, bit for bit, for runs of
// every length up to past two vector widths and one long run, on values of
// very different sizes (which make the order of the additions show).
namespace {

template <class T>
void ExpectSameAsScalar(const char* name, const SpliceDotKernels& kernels) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 17, 1000}) {
    std::vector<T> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      a[i] = static_cast<T>(value(random) * (i % 3 == 0 ? 1e20 : 1.0));
      b[i] = static_cast<T>(value(random));
    }
    const double scalar = ScalarSpliceDot().For<T>()(a.data(), b.data(), n);
    const double vector = kernels.For<T>()(a.data(), b.data(), n);
    ASSERT_EQ(std::memcmp(&scalar, &vector, sizeof scalar), 0)
        << name << ", " << sizeof(T) << "-byte samples, length " << n << ": " << scalar << " against " << vector;
  }
}

TEST(SpliceDot, EveryVectorPathMatchesTheScalarOneBitForBit) {
  const SpliceDotKernels* sse2 = Sse2SpliceDot();
  const SpliceDotKernels* avx2 = ProcessorRunsAvx2() ? Avx2SpliceDot() : nullptr;
  for (const auto& [name, kernels] : {std::pair{"SSE2", sse2}, std::pair{"AVX2", avx2}}) {
    if (kernels == nullptr) continue;
    ExpectSameAsScalar<float>(name, *kernels);
    ExpectSameAsScalar<double>(name, *kernels);
  }
}

}  // namespace
