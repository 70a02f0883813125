/*
 * Compares the vector kernels of the tap renderer and the output filters with scalar processing of
 * the same random input. Each tap renderer gets its own copy of the outputs, over tap counts and
 * block lengths that include zero. The filter test keeps two sets of four filters running across
 * blocks, so both the samples and the carried states have to agree. Fixed seeds make a failure
 * repeatable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "plugins/ambrel/dsp/output_filters.h"
#include "plugins/ambrel/dsp/tap_render.h"

// The reflections' and the output filters' vector paths against their
// scalar loops, bit for bit.
namespace {

template <class T>
bool SameBits(T a, T b) {
  // Comparing bytes tells 0.0 from -0.0 and accepts equal NaN patterns, neither of which == does.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct TapPath {
  const char* name;
  const TapRenderKernels* kernels;  // null where this build or processor has none
};

TEST(AmbrelVectorPaths, EveryTapRendererMatchesTheScalarLoopBitForBit) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  const int lineLength = 4000;
  std::vector<float> line(2 * lineLength);
  for (float& x : line) x = value(random);
  // Avx2TapRender is asked for only when the processor can run it, since executing AVX2 code
  // elsewhere would fault.
  const TapPath paths[] = {{"SSE2", Sse2TapRender()}, {"AVX2", ProcessorRunsAvx2() ? Avx2TapRender() : nullptr}};
  for (const TapPath& path : paths) {
    if (path.kernels == nullptr) continue;
    for (int count : {0, 1, 7, 60}) {
      std::vector<int> delay(count);
      std::vector<float> gains[4];
      for (int t = 0; t < count; ++t) delay[t] = int(random() % 3000);
      for (auto& g : gains) {
        g.resize(count);
        for (float& x : g) x = value(random);
      }
      // The table holds bare pointers into the vectors above, so these must not be resized while
      // it is in use.
      const TapTable taps{delay.data(), gains[0].data(), gains[1].data(), gains[2].data(), gains[3].data(), count};
      // The lengths lie on both sides of multiples of 4 and 8, so whole vectors and leftover
      // samples are both exercised.
      for (int n : {0, 1, 3, 7, 8, 9, 31, 512}) {
        std::vector<float> a[4], b[4];
        for (int k = 0; k < 4; ++k) {
          a[k].resize(n);
          for (float& x : a[k]) x = value(random);
          // Both sides start from the same random content, so a renderer that adds to its outputs
          // is compared as fairly as one that overwrites them.
          b[k] = a[k];
        }
        const float* base = line.data() + 600;
        ScalarTapRender().For<float>()(taps, base, {a[0].data(), a[1].data(), a[2].data(), a[3].data()}, n);
        path.kernels->For<float>()(taps, base, {b[0].data(), b[1].data(), b[2].data(), b[3].data()}, n);
        for (int k = 0; k < 4; ++k)
          for (int i = 0; i < n; ++i)
            ASSERT_TRUE(SameBits(a[k][i], b[k][i]))
                << path.name << ", " << count << " taps, " << n << " outputs: output " << k << " sample " << i;
      }
    }
  }
}

// Noise, then silence long enough for the states to settle to zero, then
// noise again.
template <typename Sample>
void ExpectFilterPairMatchesOneChannelAtATime() {
  OutputFilter reference[4], pair[4];
  for (OutputFilter* f : {reference, pair}) {
    f[0].DesignHighPass(80.0, 44100.0);
    f[1].DesignLowPass(9000.0, 44100.0);
    f[2].DesignHighPass(25.0, 44100.0);
    f[3].DesignLowPass(21000.0, 44100.0);
  }
  std::mt19937 random(9);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (int block = 0; block < 40; ++block) {
    // The product is reduced before 1 is added, so lengths run from 1 to 500: block 13 gives 482
    // and block 14 gives 19.
    const int n = 1 + block * 37 % 500;
    std::vector<Sample> left(n), right(n);
    for (int i = 0; i < n; ++i) {
      const bool silent = block >= 10 && block < 30;
      left[i] = silent ? Sample(0) : static_cast<Sample>(value(random));
      // Every fifth right sample is zero even in the noise, so the two channels never carry the
      // same pattern.
      right[i] = silent || i % 5 == 0 ? Sample(0) : static_cast<Sample>(value(random));
    }
    std::vector<Sample> outLeft(n, Sample(0.25)), outRight(n, Sample(-0.5)), pairLeft(outLeft), pairRight(outRight);
    FilterChannel(reference[0], reference[1], left.data(), outLeft.data(), n);
    FilterChannel(reference[2], reference[3], right.data(), outRight.data(), n);
    // Filters 0 and 1 serve the left channel and 2 and 3 the right, in the order of the two
    // reference calls.
    FilterChannels<Sample>({pair[0], pair[1], pair[2], pair[3]}, left.data(), right.data(), pairLeft.data(),
                           pairRight.data(), n);
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(SameBits(outLeft[i], pairLeft[i]) && SameBits(outRight[i], pairRight[i]))
          << sizeof(Sample) << "-byte samples, block " << block << ", sample " << i;
    // The states are compared too, which catches a difference before it becomes audible in a later
    // block.
    for (int f = 0; f < 4; ++f)
      ASSERT_TRUE(SameBits(reference[f].s1, pair[f].s1) && SameBits(reference[f].s2, pair[f].s2)) << "filter " << f;
  }
}

TEST(AmbrelVectorPaths, BothChannelsFilterAsOneChannelAtATime) {
  ExpectFilterPairMatchesOneChannelAtATime<float>();
  ExpectFilterPairMatchesOneChannelAtATime<double>();
}

}  // namespace
