// Tuning the reverb's diffusion delays.
#include <gtest/gtest.h>

#include <algorithm>

#include "fxeditors/delay_tuning.h"
#include "model/devices/own_effect_parameters.h"

namespace {

DelayValues DefaultDelays() {
  DelayValues v{};
  std::copy_n(own_effect_detail::ReverbDefaults().begin() + 19, kTunedDelayCount, v.begin());
  return v;
}

TEST(DelayOverlapCost, CoincidingMultiplesCostHalfAndHalfwayOnesNothing) {
  DelayLengths lengths{};
  lengths.fill(1000.0);
  // Every multiple of 1000 coincides with the others: 199 multiples × 15
  // other lengths × 0.5 (m = 200 x is not counted).
  EXPECT_DOUBLE_EQ(DelayOverlapCost(0, 1000.0, lengths), 199 * 15 * 0.5);
  // Half a length: every other multiple falls halfway.
  EXPECT_DOUBLE_EQ(DelayOverlapCost(0, 500.0, lengths), 99 * 15 * 0.5);
  EXPECT_EQ(DelayOverlapCost(0, 0.0, lengths), 0.0);
  EXPECT_EQ(DelayOverlapCost(0, -5.0, lengths), 0.0);
  // Entry k itself is left out.
  lengths[3] = 333.0;
  const double without = DelayOverlapCost(3, 1000.0, lengths);
  EXPECT_DOUBLE_EQ(without, 199 * 15 * 0.5);
}

TEST(TuneDelays, TheResultIsSortedWithinZeroAndOneForAnyPress) {
  for (float a : {0.0f, 0.5f, 1.0f})
    for (float b : {0.0f, 1.0f})
      for (std::uint32_t seed : {1u, 12345u}) {
        SCOPED_TRACE(testing::Message() << a << " " << b << " " << seed);
        const DelayValues tuned = TuneDelays(a, b, own_effect_detail::ReverbDefaults()[0], DefaultDelays(), 44100.0, seed);
        EXPECT_TRUE(std::is_sorted(tuned.begin(), tuned.end()));
        EXPECT_GT(tuned.front(), 0.0f);
        EXPECT_LE(tuned.back(), 1.0f);
      }
}

TEST(TuneDelays, WithoutRandomnessTheSearchStartsFromTheCurrentValues) {
  // a = 0: steps of 0.01, one pass at b = 0: each value moves by at most
  // one step and the drift.
  const DelayValues current = DefaultDelays();
  const DelayValues tuned = TuneDelays(0.0f, 0.0f, own_effect_detail::ReverbDefaults()[0], current, 44100.0, 7);
  for (std::size_t i = 0; i < kTunedDelayCount; ++i) EXPECT_NEAR(tuned[i], current[i], 0.02f) << i;
  // Independent of the seed.
  EXPECT_EQ(tuned, TuneDelays(0.0f, 0.0f, own_effect_detail::ReverbDefaults()[0], current, 44100.0, 99));
  // a = 1 starts from random values: the seed matters.
  EXPECT_NE(TuneDelays(1.0f, 0.0f, 0.5f, current, 44100.0, 1), TuneDelays(1.0f, 0.0f, 0.5f, current, 44100.0, 2));
}

}  // namespace
