#include "plugins/ambrel/dsp/tail_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "plugins/ambrel/dsp/tail_network.h"

// The float tail network with each vector step against its scalar loop: the
// same outputs bit for bit, block after block, through the slots that
// mirror others (short lines reach them often), the modulation of every
// line and the ring-out without input.
namespace {

struct VectorPath {
  const char* name;
  TailStepKernel step;  // null where this build or processor has none
};

std::unique_ptr<TailNetwork<float>> Network(const float* delays, TailStepKernel step) {
  auto tail = std::make_unique<TailNetwork<float>>();
  tail->Configure(44100.0f);
  tail->SetStepKernel(step);
  tail->Setup(0.7f, 1.8f, 0.9f, 0.6f, delays);
  return tail;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameAsScalar(const VectorPath& path, const float* delays) {
  auto scalar = Network(delays, nullptr);
  auto vector = Network(delays, path.step);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  const int blocks[] = {1, 512, 3, 100, 17};
  for (int b = 0; b < 120; ++b) {
    const int n = blocks[b % 5];
    std::vector<float> inLeft(n), inRight(n);
    for (int i = 0; i < n; ++i) inLeft[i] = noise(random), inRight[i] = noise(random);
    std::vector<float> l1(n), r1(n), l2(n), r2(n);
    if (b < 80) {
      scalar->RunFromBuffers(inLeft.data(), inRight.data(), l1.data(), r1.data(), n);
      vector->RunFromBuffers(inLeft.data(), inRight.data(), l2.data(), r2.data(), n);
    } else {
      ASSERT_EQ(scalar->RunWithoutInput(l1.data(), r1.data(), n), vector->RunWithoutInput(l2.data(), r2.data(), n));
    }
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(SameBits(l1[i], l2[i]) && SameBits(r1[i], r2[i]))
          << path.name << ", block " << b << ", sample " << i << ": " << l1[i] << " against " << l2[i];
  }
}

TEST(TailLanes, EveryVectorStepMatchesTheScalarLoopBitForBit) {
  float factory[kTailLineCount], shortest[kTailLineCount];
  for (int n = 0; n < kTailLineCount; ++n) {
    factory[n] = 1200.0f + 197.0f * n;
    shortest[n] = 20.0f + 3.0f * n;  // lines of 128 slots
  }
  const VectorPath paths[] = {{"SSE2", Sse2TailStep()}, {"AVX2", ProcessorRunsAvx2() ? Avx2TailStep() : nullptr}};
  for (const VectorPath& path : paths) {
    if (path.step == nullptr) continue;
    ExpectSameAsScalar(path, factory);
    ExpectSameAsScalar(path, shortest);
  }
}

}  // namespace
