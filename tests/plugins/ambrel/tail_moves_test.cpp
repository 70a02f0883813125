#include "plugins/ambrel/dsp/tail_moves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

// The oscillators' vector steps against the scalar one, bit for bit: in the
// swing, where the recursion overshoots either peak and is held there, and
// for the shortest and longest lines.
namespace {

template <class T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TailOscillators RandomOscillators(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> delay(20.0, 34000.0);
  TailOscillators o{};
  for (int l = 0; l < kTailOscillators; ++l) {
    const double w = 64.0 * 3.14159265358979323846 / 44100.0;
    o.coefficient[l] = 2.0 * std::cos(w);
    o.current[l] = unit(random);
    o.previous[l] = unit(random);
    // Every fourth oscillator a step from a peak, where the recursion
    // overshoots: rising to 1 on lines 0 and 8, falling to -1 on 4 and 12.
    if (l % 4 == 0) {
      o.current[l] = l % 8 == 0 ? 0.9999999 : -0.9999999;
      o.previous[l] = o.current[l] + (l % 8 == 0 ? -1e-4 : 1e-4);
    }
    o.reset[l] = std::sin(3.14159265358979323846 / 2.0 - w);
    o.delay[l] = l == 1 ? 20.0 : delay(random);
    o.depth[l] = static_cast<float>(o.delay[l] / 1000.0);
    o.length[l] = static_cast<int>(o.depth[l] + o.delay[l] + 131) & ~127;
  }
  return o;
}

TEST(TailMoves, EveryVectorStepMatchesTheScalarStepBitForBit) {
  struct Path {
    const char* name;
    TailMoveKernel kernel;  // null where this build or processor has none
  } const paths[] = {{"SSE2", Sse2TailMoves()}, {"AVX2", ProcessorRunsAvx2() ? Avx2TailMoves() : nullptr}};
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    const TailOscillators o = RandomOscillators(random);
    TailMoves expected{};
    MoveTailReadersScalar(o, expected);
    for (const Path& path : paths) {
      if (path.kernel == nullptr) continue;
      TailMoves got{};
      path.kernel(o, got);
      for (int l = 0; l < kTailOscillators; ++l) {
        const bool same = SameBits(expected.current[l], got.current[l]) &&
                          SameBits(expected.previous[l], got.previous[l]) && expected.offset[l] == got.offset[l] &&
                          SameBits(expected.w0[l], got.w0[l]) && SameBits(expected.w1[l], got.w1[l]) &&
                          SameBits(expected.w2[l], got.w2[l]) && SameBits(expected.w3[l], got.w3[l]);
        ASSERT_TRUE(same) << path.name << ", round " << round << ", line " << l;
      }
    }
  }
  // The peaks were reached and held.
  TailMoves peaks{};
  std::mt19937 again(11);
  MoveTailReadersScalar(RandomOscillators(again), peaks);
  EXPECT_EQ(peaks.current[0], 1.0);
  EXPECT_EQ(peaks.current[4], -1.0);
}

}  // namespace
