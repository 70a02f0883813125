/*
 * Checks the plan of the splash picture as plain numbers, without a window. Each pass follows a
 * fixed formula from its index, while the hue and the squares depend on the seed. The seeds
 * include 0 and the largest 32-bit value to cover both ends.
 */
#include "pages/windows/splash_plan.h"

#include <gtest/gtest.h>

TEST(SplashPlan, SixteenPassesOfNineSquaresInOneHueFromTheSeed) {
  for (const std::uint32_t seed : {0u, 1u, 4242u, 0xFFFFFFFFu}) {
    const SplashPlan plan = PlanSplash(seed);
    EXPECT_GE(plan.hue, 0);
    EXPECT_LT(plan.hue, 255);
    ASSERT_EQ(plan.passes.size(), static_cast<std::size_t>(kSplashPasses));
    for (int k = 0; k < kSplashPasses; ++k) {
      const SplashPass& pass = plan.passes[static_cast<std::size_t>(k)];
      // For the last pass, k = 15, this gives a side of 260 - 120 = 140, a unit of 14 and a top of
      // 290 - 150 = 140.
      EXPECT_EQ(pass.side, 260 - 8 * k);
      EXPECT_EQ(pass.unit, pass.side / 10);
      EXPECT_EQ(pass.top, 290 - 10 * k);
      EXPECT_LE(pass.squares.size(), static_cast<std::size_t>(kSplashSquaresPerPass));
      for (const Rect& square : pass.squares) {
        EXPECT_GE(square.x, 0);
        EXPECT_GE(square.y, 0);
        EXPECT_LE(square.x + square.width, kSplashWidth);
        EXPECT_LE(square.y + square.height, kSplashHeight);
        EXPECT_GT(square.width, 0);
      }
    }
    const SplashPass& last = plan.passes.back();
    EXPECT_EQ(last.side, 140);
    EXPECT_EQ(last.unit, 14);
    EXPECT_EQ(last.top, 140);
  }
  // One seed, one picture; another seed, another.
  const SplashPlan a = PlanSplash(77), b = PlanSplash(77), c = PlanSplash(78);
  EXPECT_EQ(a.hue, b.hue);
  EXPECT_EQ(a.passes[3].squares, b.passes[3].squares);
  // Two seeds may share a hue by chance, so a difference in either the hue or the first squares is
  // enough.
  EXPECT_TRUE(a.hue != c.hue || a.passes[0].squares != c.passes[0].squares);
}
