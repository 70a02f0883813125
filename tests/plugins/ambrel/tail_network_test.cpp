/*
 * Checks what the tail network derives from its setup and how it runs. Configure fixes the sample
 * rate, Setup then turns delays in samples into line lengths, gains, poles and sign vectors, and
 * the run calls feed the lines or let them ring out. The fixture configures 44100 Hz before each
 * of its tests, while the rate-change test builds its own networks because it varies that order.
 */
#include "plugins/ambrel/dsp/tail_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "plugins/ambrel/dsp/reverb_quantities.h"
#include "reverb_test_values.h"

namespace {

// The exact comparisons pin that a last argument of 0.0001 is answered with zero, as 0 is, and not
// with a tiny time.
TEST(TailNetwork, DecayTimeOfTheDefaultRoom) {
  EXPECT_NEAR(EstimateDecayTime(27.14, 36.84, 16.38, 0.8f), 2.32f, 0.01f);
  EXPECT_EQ(EstimateDecayTime(27.14, 36.84, 16.38, 0.0001f), 0.0f);
  EXPECT_EQ(EstimateDecayTime(27.14, 36.84, 16.38, 0.0f), 0.0f);
}

class TailNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { tail_.Configure(44100.0f); }

  void SetupDefaultDelays(float damping) {
    const ReverbValues values = ProgramValues(0);
    for (int n = 0; n < kTailLineCount; ++n) {
      // Values 19 onward hold one entry per line, and value 0 is shared by them all. The factor
      // turns seconds into samples and must match the rate given in SetUp. The delays are kept
      // because the gain test computes its expectation from them.
      delays_[n] = TailDelaySecondsFromValues(values[19 + n], values[0]) * 44100.0f;
    }
    // The damping time is a ratio of the decay time, so 2.32 has to change in both places
    // together.
    tail_.Setup(1.0f, 2.32f, DampingRatioFromValue(damping) * 2.32f, 1.0f, delays_);
  }

  TailNetwork<float> tail_;
  float delays_[kTailLineCount] = {};
};

TEST_F(TailNetworkTest, FactoryDelaysGiveLinesOf1280To4352Samples) {
  SetupDefaultDelays(0.5f);
  int shortest = tail_.LineLength(0), longest = tail_.LineLength(0);
  for (int n = 0; n < kTailLineCount; ++n) {
    EXPECT_EQ(tail_.LineLength(n) % 128, 0);
    shortest = std::min(shortest, tail_.LineLength(n));
    longest = std::max(longest, tail_.LineLength(n));
  }
  EXPECT_EQ(shortest, 1280);
  EXPECT_EQ(longest, 4352);
  // Three decay times in samples, truncated: 2.32f lies just below 2.32, so this gives 306935 and
  // not 306936.
  EXPECT_EQ(tail_.StopCount(), static_cast<int>(2.32f * 3.0 * 44100.0));
}

TEST_F(TailNetworkTest, FullDampingLeavesOnlyTheGainPerPass) {
  SetupDefaultDelays(1.0f);
  for (int n = 0; n < kTailLineCount; ++n) {
    EXPECT_EQ(tail_.DampingPole(n), 0.0f);
    // A decay time is a fall of 60 dB, a factor of 10^-3, and each pass takes its share of it. A
    // delay of 4410 samples would give 10^(-0.3 / 2.32), about 0.742.
    EXPECT_NEAR(tail_.LineGain(n), std::pow(10.0, -3.0 * delays_[n] / (44100.0 * 2.32)), 1e-6);
  }
  SetupDefaultDelays(0.0f);
  for (int n = 0; n < kTailLineCount; ++n) EXPECT_GT(tail_.DampingPole(n), 0.0f);
}

TEST_F(TailNetworkTest, EqualDelaysAlternateTheLeftVector) {
  float equal[kTailLineCount];
  std::fill(std::begin(equal), std::end(equal), 3000.0f);
  tail_.Setup(1.0f, 2.0f, 1.0f, 1.0f, equal);
  EXPECT_FLOAT_EQ(tail_.InputGain(), 1.0f / 16.0f);
  for (int n = 0; n < kTailLineCount; ++n) {
    EXPECT_EQ(tail_.LeftVector(n), n % 2 == 0 ? 1.0f : -1.0f);
    EXPECT_EQ(tail_.RightVector(n), n < 2 ? 1.0f : -1.0f);
  }
}

TEST_F(TailNetworkTest, StopsAfterThreeDecayTimesWithoutInput) {
  SetupDefaultDelays(0.5f);
  const int block = 256;
  std::vector<float> in(block, 0.0f), left(block), right(block);
  in[0] = 1.0f;
  EXPECT_FALSE(tail_.RunWithoutInput(left.data(), right.data(), block));  // idle before any input
  tail_.RunFromBuffers(in.data(), in.data(), left.data(), right.data(), block);
  int run = 0;
  while (tail_.RunWithoutInput(left.data(), right.data(), block)) run += block;
  EXPECT_TRUE(tail_.Idle());
  EXPECT_LE(run, tail_.StopCount());
  // The ring-out is counted in whole blocks, so it ends within one block of the stop count: 1198
  // blocks make 306688 samples, and one more would pass 306935.
  EXPECT_GT(run + block, tail_.StopCount());
  EXPECT_FALSE(tail_.RunWithoutInput(left.data(), right.data(), block));
}

// The lines read only inside their buffers: after a configuration for a
// lower rate than the last setup's delays were made at, and when a setup asks
// for longer delays than the configured rate allows.
TEST(TailNetwork, LinesStayInsideTheirBuffersWhenTheRateChanges) {
  const struct {
    float configured, delaysAt, reconfigured;  // 0: no second configuration
  } cases[] = {{44100.0f, 44100.0f, 22050.0f}, {44100.0f, 96000.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.configured << " Hz, delays at " << c.delaysAt << " Hz");
    TailNetwork<float> tail;
    tail.Configure(c.configured);
    float delays[kTailLineCount];
    std::fill(std::begin(delays), std::end(delays), TailDelaySecondsFromValues(1.0f, 1.0f) * c.delaysAt);
    tail.Setup(1.0f, 2.0f, 1.0f, 1.0f, delays);
    const float rate = c.reconfigured > 0.0f ? c.reconfigured : c.configured;
    // No Setup follows this call, so the lines must come to fit the lower rate from Configure
    // alone.
    if (c.reconfigured > 0.0f) tail.Configure(c.reconfigured);
    const int frames = 20000;
    std::vector<float> in(frames, 0.25f), left(frames), right(frames);
    tail.RunFromBuffers(in.data(), in.data(), left.data(), right.data(), frames);
    for (int n = 0; n < kTailLineCount; ++n) {
      // The 131 samples leave room for rounding a length up to a multiple of 128.
      EXPECT_LE(tail.LineLength(n), TailDelaySecondsFromValues(1.0f, 1.0f) * rate * 1.001f + 131.0f) << n;
    }
    EXPECT_TRUE(std::isfinite(left[frames - 1]));
  }
}

}  // namespace
