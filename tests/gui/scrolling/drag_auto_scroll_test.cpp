#include "gui/scrolling/drag_auto_scroll.h"

#include <gtest/gtest.h>

namespace {

TEST(DragAutoScrollTest, TheSpeedGrowsWithTheSquareOfTheDepthIntoAnEdgeBand) {
  struct Case {
    std::int32_t y;
    std::int32_t height;
    bool inBand;
    std::int32_t pixelsIn100Ms;
  };
  // Band 14 pixels, 500 pixels a second at the edge.
  const Case cases[] = {
      {0, 160, true, -50},    // the top edge
      {7, 160, true, -12},    // half way in: a quarter of the speed
      {13, 160, true, 0},     // the band's inner end: 1/196 of it
      {14, 160, false, 0},
      {80, 160, false, 0},
      {159, 160, true, 50},   // the bottom edge
      {152, 160, true, 12},
      {-1, 160, false, 0},    // off the view
      {160, 160, false, 0},
      {9, 20, true, -6},      // bands that overlap: the nearer edge (depth 5)
      {10, 20, true, 6},
  };
  for (const Case& c : cases) {
    DragAutoScroll scroll;
    EXPECT_EQ(scroll.Track(c.y, c.height, 1000), c.inBand) << c.y;
    EXPECT_EQ(scroll.IsActive(), c.inBand) << c.y;
    EXPECT_EQ(scroll.Step(1100), c.pixelsIn100Ms) << c.y;
  }
}

TEST(DragAutoScrollTest, FractionsAddUpAndTheClockStartsWhenTheBandIsEntered) {
  DragAutoScroll scroll;
  EXPECT_FALSE(scroll.Track(50, 160, 0));
  EXPECT_TRUE(scroll.Track(7, 160, 5000));  // 125 pixels a second
  EXPECT_EQ(scroll.Step(5100), -12);
  EXPECT_EQ(scroll.Step(5200), -13) << "the half pixel left from the step before";
  EXPECT_TRUE(scroll.Track(6, 160, 9999)) << "staying in the band keeps the clock";
  EXPECT_EQ(scroll.Step(5225), -4);
  // The other band starts afresh.
  EXPECT_TRUE(scroll.Track(159, 160, 6000));
  EXPECT_EQ(scroll.Step(6010), 5);
  scroll.Stop();
  EXPECT_EQ(scroll.Step(7000), 0);
}

}  // namespace
