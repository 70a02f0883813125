// Fading scroll indicators on a stepped clock: bar geometry, the fade in,
// hold and fade out, restarts at most twice a second, and what is repainted.
#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "gui/scrolling/scroll_indicator.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

namespace {

// Checks a scroll indicator's bars, repaints and opacity against a clock moved by hand, so nothing
// waits and the expected opacities are exact. The fixture puts the indicator in a fake window tree
// that records invalidated rectangles. A fade test sets the bars, calls Show(), moves
// application.now and delivers ticks, through TickUntil, directly or through the application's
// wake message. The order counts: the bars are set before Show(), and the clock moves before the
// tick that is to see it.
class ScrollIndicatorTest : public ::testing::Test {
 protected:
  ScrollIndicatorTest() {
    indicator.SetParent(&tree.root);
    indicator.SetRect({0, 0, 210, 110});
    // Attaching and sizing may already have asked for repaints; dropping those lets a test count
    // just its own.
    tree.window.invalidated.clear();
  }
  // Time passes to `ms` after the fade's start, in 25 ms ticks.
  void TickUntil(std::uint32_t ms) {
    // The last step is cut short to land exactly on `ms`: from 1000 to 1999 it takes 39 steps of
    // 25 and one of 24. If the clock is already there, no tick runs.
    while (application.now < start + ms) {
      application.now = std::min(application.now + 25, start + ms);
      indicator.OnFadeTick();
    }
  }

  ScrollingTree tree;
  SteppedApplication application;
  ScrollIndicator indicator;
  // Initialised from application, so it has to stay declared below it. A test that restarts the
  // fade moves it along.
  std::uint32_t start = application.now;
};

}  // namespace

TEST_F(ScrollIndicatorTest, BarsSpanTheirTrackByPositionAndFraction) {
  struct Case {
    double position, fraction;
    bool visible;
    Rect horizontal;  // track 200 from x 5 at y 110 - 10
  };
  // Position and fraction both scale the 200-pixel track: 0.375 starts the bar at 5 + 75 = 80, and
  // 0.25 makes it 50 long. A fraction of 0, or of 1 and more, hides the bar.
  const Case cases[] = {
      {0, 0.25, true, {5, 100, 50, 5}},       {0.75, 0.25, true, {155, 100, 50, 5}},
      {0.375, 0.25, true, {80, 100, 50, 5}},  {0, 0, false, {}},
      {0, 1, false, {}},                      {0, 1.5, false, {}},
      {0, 0.001, false, {}},                  // narrower than a pixel
  };
  for (const Case& c : cases) {
    indicator.SetHorizontal(c.position, c.fraction);
    Rect bar;
    EXPECT_EQ(indicator.HorizontalIndicator(bar), c.visible) << c.position << "/" << c.fraction;
    if (c.visible) EXPECT_EQ(bar, c.horizontal) << c.position << "/" << c.fraction;
  }
  indicator.SetVertical(0.25, 0.5);
  Rect bar;
  ASSERT_TRUE(indicator.VerticalIndicator(bar));
  EXPECT_EQ(bar, (Rect{200, 5 + 25, 5, 50}));
  // No room for a track hides the bars.
  indicator.SetRect({0, 0, 10, 10});
  EXPECT_FALSE(indicator.VerticalIndicator(bar));
}

TEST_F(ScrollIndicatorTest, ChangesRepaintTheOldAndTheNewBarOnlyWhenTheyMove) {
  EXPECT_TRUE(indicator.SetHorizontal(0, 0.25));
  ASSERT_EQ(tree.window.invalidated.size(), 1u);
  EXPECT_EQ(tree.window.invalidated[0], (Rect{5, 100, 50, 5}));
  tree.window.invalidated.clear();
  EXPECT_FALSE(indicator.SetHorizontal(0, 0.25)) << "the same values";
  // The old bar covers x 5 to 55 and the new one 80 to 130, hence one rectangle 125 wide.
  EXPECT_TRUE(indicator.SetHorizontal(0.375, 0.25));
  ASSERT_EQ(tree.window.invalidated.size(), 1u);
  EXPECT_EQ(tree.window.invalidated[0], (Rect{5, 100, 125, 5})) << "the box around both";
  tree.window.invalidated.clear();
  // The value differs, so the call returns true, but 0.3750001 * 200 still lands on pixel 75.
  EXPECT_TRUE(indicator.SetHorizontal(0.3750001, 0.25));
  EXPECT_TRUE(tree.window.invalidated.empty()) << "the same pixels";
}

TEST_F(ScrollIndicatorTest, TheFadeRisesHoldsAndFallsOnTheTicks) {
  indicator.SetVertical(0, 0.5);
  indicator.Show();
  EXPECT_TRUE(indicator.IsFading());
  struct Step {
    std::uint32_t ms;
    std::uint8_t alpha;
  };
  // The rise takes 500 ms, the hold lasts until 2000 and the fall takes 1000, with fractions
  // dropped: 475 * 128 / 500 = 121, and 25 ms before the end 25 * 128 / 1000 = 3.
  const Step steps[] = {{0, 0},     {250, 64},   {475, 121},  {500, 128},  {1000, 128},
                        {1999, 128}, {2500, 64}, {2975, 3},   {2999, 0}};
  for (const Step& s : steps) {
    TickUntil(s.ms);
    EXPECT_EQ(indicator.Alpha(), s.alpha) << s.ms;
  }
  TickUntil(3000);
  EXPECT_EQ(indicator.Alpha(), 0);
  EXPECT_FALSE(indicator.IsFading()) << "disconnected at the end";
}

TEST_F(ScrollIndicatorTest, ChangesEvery100MillisecondsKeepTheBarsUp) {
  indicator.SetVertical(0, 0.5);
  indicator.Show();
  for (std::uint32_t ms = 25; ms <= 6000; ms += 25) {
    // TickUntil does not fit here: Show() has to run after the clock has moved but before the tick
    // of the same moment.
    application.now = start + ms;
    if (ms % 100 == 0) {
      indicator.SetVertical(ms / 12000.0, 0.5);
      indicator.Show();
    }
    indicator.OnFadeTick();
    // The restart at 500 ms begins from the 121 reached by then.
    if (ms > 550) EXPECT_EQ(indicator.Alpha(), 128) << ms;
  }
  EXPECT_TRUE(indicator.IsFading());
}

TEST_F(ScrollIndicatorTest, AShowWithinHalfASecondDoesNotRestartAndALaterOneContinuesFromThePresentOpacity) {
  indicator.SetVertical(0, 0.5);
  indicator.Show();
  TickUntil(2500);
  ASSERT_EQ(indicator.Alpha(), 64);
  indicator.Show();  // 2.5 s after the start: restarts from 64
  start = application.now;
  TickUntil(100);
  EXPECT_EQ(indicator.Alpha(), 64 + 100 * 128 / 500);
  indicator.Show();  // only 100 ms later: ignored
  TickUntil(600);
  EXPECT_EQ(indicator.Alpha(), 128);
  // Had the ignored Show() restarted the fade, this moment would be 2400 ms into it and the
  // opacity 600 * 128 / 1000 = 76.
  TickUntil(2500);
  EXPECT_EQ(indicator.Alpha(), 64) << "the fade went on from the first restart";
}

TEST_F(ScrollIndicatorTest, BarsThatDisappearStopTheFadeAtTheNextTick) {
  indicator.SetVertical(0, 0.5);
  indicator.Show();
  TickUntil(300);
  ASSERT_GT(indicator.Alpha(), 0);
  indicator.SetVertical(0, 0);
  tree.window.invalidated.clear();
  application.now += 25;
  indicator.OnFadeTick();
  EXPECT_EQ(indicator.Alpha(), 0);
  EXPECT_FALSE(indicator.IsFading());
}

TEST_F(ScrollIndicatorTest, TheFadeRunsOnTheApplicationTick) {
  indicator.SetHorizontal(0, 0.5);
  indicator.Show();
  // OnFadeTick is not called by hand here, so a changed opacity proves that Show() connected the
  // indicator to the application's tick.
  application.now += 250;
  application.OnWakeMessage();  // posts the tick and delivers
  EXPECT_EQ(indicator.Alpha(), 64);
  application.now += 3000;
  application.OnWakeMessage();
  EXPECT_EQ(indicator.Alpha(), 0);
  EXPECT_FALSE(indicator.IsFading());
  application.now += 250;
  application.OnWakeMessage();
  EXPECT_EQ(indicator.Alpha(), 0) << "no tick reaches a stopped fade";
}
