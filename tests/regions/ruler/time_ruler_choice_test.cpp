/*
 * Stores an edited choice back into a ruler's region type and checks the fixed height, the
 * adjusted last height, the auto hide switch and the single change signal, then checks that
 * storing an unedited choice sends no signal.
 */
#include "regions/ruler/time_ruler_choice.h"

#include <gtest/gtest.h>

#include "tests/support/model_fixtures.h"

namespace {

using S = TimeRulerRegionType;

TEST(TimeRulerChoice, TheHeightFixesTheRulerAndEachChangeIsSignalled) {
  struct Case {
    int last, height;
    int expectedLast;
  };
  // The last height is raised to a higher height and lowered to a lower one.
  const Case cases[] = {{0, 30, 30}, {50, 30, 30}, {30, 30, 30}, {0, 20000, 9999}};
  // In the last case the asked 20000 is capped at 9999, and lastHeight rises from 0 to that same
  // cap.
  for (const Case& c : cases) {
    TimeRulerRegionType ruler;
    ruler.lastHeight = c.last;
    TimeRulerChoice choice = TimeRulerChoiceOf(ruler);
    choice.height = c.height;
    choice.switches[S::kAutoHide] = true;
    // The probe is attached just before the store, so its count covers the store alone.
    tarvik_test::SignalProbe changed(ruler.Changed);
    StoreTimeRulerChoice(ruler, choice);
    EXPECT_EQ(ruler.minHeight, std::min(c.height, 9999)) << c.height;
    EXPECT_EQ(ruler.maxHeight, std::min(c.height, 9999)) << c.height;
    EXPECT_EQ(ruler.lastHeight, c.expectedLast) << c.height;
    EXPECT_TRUE(ruler.Get(S::kAutoHide));
    EXPECT_EQ(changed.count, 1);
  }
  TimeRulerRegionType ruler;
  tarvik_test::SignalProbe changed(ruler.Changed);
  StoreTimeRulerChoice(ruler, TimeRulerChoiceOf(ruler));
  EXPECT_EQ(changed.count, 0) << "nothing changed";
}

}  // namespace
