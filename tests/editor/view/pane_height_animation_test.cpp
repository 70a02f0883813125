/*
 * Tests a pane's height animation driven by times passed in: Start fixes the duration, Step moves
 * the height, and Painted reports that a step was drawn, without which the next one waits.
 */
#include "editor/view/pane_height_animation.h"

#include <gtest/gtest.h>

namespace {

TEST(PaneHeightAnimation, FivePixelsAMillisecondCappedAtHalfASecond) {
  struct Case {
    int from, to;
    std::uint32_t duration;
  };
  // Each pixel takes 5 ms: 44 pixels give 220, while 384 would give 1920 and are held to 500.
  for (const Case& c : {Case{400, 16, 500}, Case{16, 60, 220}, Case{16, 400, 500}, Case{100, 100, 0}}) {
    PaneHeightAnimation a;
    a.Start(c.from, c.to, 1000);
    EXPECT_EQ(a.durationMs, c.duration) << c.from << " to " << c.to;
  }
}

TEST(PaneHeightAnimation, StepsWaitForThePaintAndEndAtTheTarget) {
  PaneHeightAnimation a;
  a.Painted(900);
  // Time counts from 975, so the step at 1000 adds 44 * 25 / 220 = 5 and the one at 1100 adds 25.
  a.Start(16, 60, 1000);  // 220 ms, started 25 ms back
  ASSERT_TRUE(a.Step(1000));
  EXPECT_EQ(a.height, 16 + 44 * 25 / 220);
  EXPECT_FALSE(a.Step(1050)) << "the last step is not painted yet";
  a.Painted(1040);
  EXPECT_FALSE(a.Step(1055)) << "painted only 15 ms ago";
  ASSERT_TRUE(a.Step(1100));
  EXPECT_EQ(a.height, 16 + 44 * 125 / 220);
  EXPECT_TRUE(a.animating);
  EXPECT_TRUE(a.Step(1300)) << "the end does not wait for a paint";
  EXPECT_EQ(a.height, 60);
  EXPECT_FALSE(a.animating);
  EXPECT_FALSE(a.Step(1400));
}

TEST(PaneHeightAnimation, FinishingLeavesTheTargetAndNoAnimation) {
  PaneHeightAnimation a;
  a.Start(400, 16, 5000);
  a.Step(5000);
  a.Finish();
  EXPECT_EQ(a.height, 16);
  EXPECT_FALSE(a.animating);
  a.Start(16, 400, 6000);  // shown again, it animates anew
  EXPECT_TRUE(a.Step(6000));
}

}  // namespace
