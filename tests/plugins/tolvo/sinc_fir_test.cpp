#include "plugins/tolvo/dsp/sinc_fir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "plugins/tolvo/dsp/stretch_lengths.h"

// Every vector filter against the scalar one, bit for bit, for runs of
// every length up to past two vector widths and one long run, on samples
// with zeros of both signs, subnormals and large values among them.
namespace {

struct VectorPath {
  const char* name;
  const SincFirKernels* kernels;  // null where this build or processor has none
};

template <class T>
std::vector<T> Samples(std::mt19937& random, int n) {
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<T> samples(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    switch (i % 11) {
      case 3: samples[i] = T(0); break;
      case 5: samples[i] = -T(0); break;
      case 7: samples[i] = std::numeric_limits<T>::denorm_min() * T(3); break;
      case 9: samples[i] = static_cast<T>(value(random) * 1e30); break;
      default: samples[i] = static_cast<T>(value(random));
    }
  }
  return samples;
}

template <class T>
void ExpectSameAsScalar(const VectorPath& path) {
  std::mt19937 random(7);
  const std::vector<T> kernel = Samples<T>(random, kSincTaps);
  std::vector<int> counts;
  for (int n = 0; n <= 19; ++n) counts.push_back(n);
  counts.push_back(256);
  for (int count : counts) {
    const std::vector<T> line = Samples<T>(random, count + kSincTaps - 1);
    std::vector<T> scalar(static_cast<size_t>(count)), vector(static_cast<size_t>(count));
    ScalarSincFir().For<T>()(kernel.data(), line.data(), scalar.data(), count);
    path.kernels->For<T>()(kernel.data(), line.data(), vector.data(), count);
    for (int j = 0; j < count; ++j)
      ASSERT_EQ(std::memcmp(&scalar[j], &vector[j], sizeof(T)), 0)
          << path.name << ", " << sizeof(T) << "-byte samples, output " << j << " of " << count << ": "
          << scalar[j] << " against " << vector[j];
  }
}

TEST(SincFir, EveryVectorPathMatchesTheScalarOneBitForBit) {
  const VectorPath paths[] = {{"SSE2", Sse2SincFir()}, {"AVX2", ProcessorRunsAvx2() ? Avx2SincFir() : nullptr}};
  for (const VectorPath& path : paths) {
    if (path.kernels == nullptr) continue;
    ExpectSameAsScalar<float>(path);
    ExpectSameAsScalar<double>(path);
  }
}

}  // namespace
