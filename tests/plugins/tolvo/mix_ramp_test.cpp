/*
 * Checks how MixRamp moves the dry/wet mix to a new target over a fixed number of samples. Each
 * test calls Start with a value and a ramp length, sets a target, then runs blocks through
 * MixBlock, which makes the mix at each sample readable.
 */
#include "plugins/tolvo/dsp/mix_ramp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Dry 0 and wet 1, so the output is the mix itself.
std::vector<float> MixBlock(MixRamp& ramp, int n) {
  std::vector<float> dry(static_cast<size_t>(n), 0.0f), out(static_cast<size_t>(n), 1.0f);
  const float* dryChannels[1] = {dry.data()};
  float* outChannels[1] = {out.data()};
  ramp.Apply(dryChannels, outChannels, 1, n);
  return out;
}

}  // namespace

TEST(MixRamp, FadesLinearlyOver441SamplesAcrossBlocks) {
  MixRamp ramp;
  ramp.Start(1.0f, 441);
  ramp.SetTarget(0.0f);
  std::vector<float> mix;
  for (int block = 0; block < 5; ++block) {  // 5 x 100 samples
    const std::vector<float> out = MixBlock(ramp, 100);
    mix.insert(mix.end(), out.begin(), out.end());
  }
  // The first sample after the change still has the old value, 1.0; the target is first reached at
  // index 441, inside the fifth block.
  for (int j = 0; j < 441; ++j) EXPECT_NEAR(mix[static_cast<size_t>(j)], 1.0 - j / 441.0, 1e-5) << j;
  for (size_t j = 441; j < mix.size(); ++j) EXPECT_EQ(mix[j], 0.0f) << j;
  EXPECT_EQ(ramp.Current(), 0.0f);
}

TEST(MixRamp, SecondChangeStartsAFullRampFromTheValueReached) {
  MixRamp ramp;
  ramp.Start(1.0f, 441);
  ramp.SetTarget(0.0f);
  MixBlock(ramp, 200);
  const float reached = ramp.Current();
  // 1 - 200/441 is about 0.546. The new target must then take 441 samples again, not the 241 left
  // over.
  EXPECT_NEAR(reached, 1.0 - 200 / 441.0, 1e-5);
  ramp.SetTarget(1.0f);
  EXPECT_EQ(ramp.Remaining(), 441);
  const std::vector<float> out = MixBlock(ramp, 500);
  for (int j = 0; j < 441; ++j)
    EXPECT_NEAR(out[static_cast<size_t>(j)], reached + (1.0 - reached) * j / 441.0, 1e-5) << j;
  EXPECT_EQ(out[441], 1.0f);
}

TEST(MixRamp, SameTargetChangesNothingAndStopHoldsTheValueReached) {
  MixRamp ramp;
  ramp.Start(0.5f, 480);
  ramp.SetTarget(0.5f);
  EXPECT_EQ(ramp.Remaining(), 0);
  EXPECT_EQ(MixBlock(ramp, 3)[2], 0.5f);
  ramp.SetTarget(1.0f);
  MixBlock(ramp, 240);
  ramp.Stop();
  EXPECT_EQ(ramp.Remaining(), 0);
  EXPECT_EQ(ramp.Target(), ramp.Current());
  // Stopped at 0.5 + 0.5 * 240/480 = 0.75, and ten samples later the mix has not moved on.
  EXPECT_NEAR(MixBlock(ramp, 10)[9], 0.75, 1e-5);
}

TEST(MixRamp, WithoutRampLengthTheTargetAppliesAtOnce) {
  MixRamp ramp;
  ramp.Start(1.0f, 0);
  ramp.SetTarget(0.25f);
  EXPECT_EQ(MixBlock(ramp, 4)[0], 0.25f);
}
