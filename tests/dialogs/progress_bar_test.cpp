// The progress bars repaint only when their filled width changes by a whole
// pixel: a 400-pixel bar at most 400 times, however many reports come.
#include <gtest/gtest.h>

#include "dialogs/app/progress_bar.h"

namespace {

TEST(ProgressBarFillTest, ABarIsRepaintedAtMostOncePerPixel) {
  ProgressBarFill bar;
  bar.SetRect({7, 40, 400, 16});
  int repaints = 0;
  for (int i = 1; i <= 100000; ++i) repaints += bar.MoveTo(i / 100000.0) ? 1 : 0;
  EXPECT_EQ(repaints, 400);
  EXPECT_EQ(bar.FilledPixels(), 400);
}

TEST(ProgressBarFillTest, LessThanAPixelAsksForNoRepaint) {
  ProgressBarFill bar;
  bar.SetRect({0, 0, 400, 10});
  EXPECT_FALSE(bar.MoveTo(0.001));  // 0.4 pixels
  EXPECT_TRUE(bar.MoveTo(0.0026));  // 1.04
  EXPECT_FALSE(bar.MoveTo(0.0026));
  EXPECT_FALSE(bar.MoveTo(0.0049));  // 1.96
  EXPECT_EQ(bar.FilledPixels(), 1);
}

}  // namespace
