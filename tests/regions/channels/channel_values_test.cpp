// The Channels pane's arithmetic: lanes and their heights, the percent
// scale, and the value range's zooms, slider, scroll bar and wheel.
#include <gtest/gtest.h>

#include <vector>

#include "regions/channels/channel_lane_layout.h"
#include "regions/channels/channel_value_range.h"

namespace {

using Range = ChannelValueRange;
constexpr std::int64_t k2_32 = std::int64_t(1) << 32;

TEST(ChannelLanes, CountAndHeightsShareTheSpareRowsByWeight) {
  EXPECT_EQ(LaneCount(2, 100), 2);
  EXPECT_EQ(LaneCount(8, 60), 4);
  EXPECT_EQ(LaneCount(2, 10), 0);
  EXPECT_EQ(LaneCount(0, 100), 0);
  EXPECT_EQ(LaneCount(3, 11), 1);
  const std::vector<int> equal{1000, 1000};
  EXPECT_EQ(LayOutLanes(equal, 100), (std::vector<LaneSpan>{{0, 48}, {51, 49}}));
  const std::vector<int> heavy{3000, 1000};
  EXPECT_EQ(LayOutLanes(heavy, 103), (std::vector<LaneSpan>{{0, 11 + 58}, {72, 11 + 20}}));
  EXPECT_EQ(DraggedLaneWeight(1000, -20), 2000);
  EXPECT_EQ(DraggedLaneWeight(800000, -20), kLaneWeightMax);
  EXPECT_EQ(DraggedLaneWeight(1000, 40), kLaneWeightMin);
}

TEST(ChannelLanes, PercentScaleDivisionsAtTheFullRange) {
  struct Case {
    int height;
    double scale;
    int divisions;
  };
  const Case cases[] = {{99, 1, 2}, {100, 1, 8}, {200, 1, 8}, {400, 1, 10}, {199, 2, 2}, {31, 1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(PercentDivisions(Range::kTop, Range::kBottom, c.height, c.scale), c.divisions) << c.height;
  std::vector<int> labels;
  for (int k = 1; k < 8; ++k) labels.push_back(PercentLabel(PercentDivisionValue(k, 8)));
  EXPECT_EQ(labels, (std::vector<int>{75, 50, 25, 0, 25, 50, 75}));
  EXPECT_EQ(PercentLabel(PercentDivisionValue(1, 2)), 0);
}

TEST(ChannelValues, MinimumRangeKeepsSixtyFourSteps) {
  const std::pair<int, std::int64_t> cases[] = {
      {16, k2_32 >> 10}, {24, k2_32 >> 18}, {8, k2_32 >> 2}, {6, k2_32}, {5, k2_32}, {-32, k2_32 >> 26}, {32, k2_32 >> 26}};
  for (const auto& [bits, minimum] : cases) EXPECT_EQ(MinimumValueRange(bits), minimum) << bits;
}

TEST(ChannelValues, ZoomingInHalvesDownToTheMinimumAndOutGrowsAwayFromAnEdge) {
  const std::int64_t minimum = MinimumValueRange(16);
  Range range;
  int steps = 0;
  while (range.Size() > minimum) {
    const std::int64_t before = range.Size();
    range = ZoomValuesIn(range, minimum);
    ASSERT_EQ(range.Size(), before / 2);
    ++steps;
  }
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(ZoomValuesIn(range, minimum), range);
  EXPECT_EQ(ZoomSliderPosition(range.Size(), 100, minimum), 0);
  EXPECT_EQ(ZoomSliderPosition(k2_32, 100, minimum), 100);

  const Range atTop{Range::kTop, Range::kTop - 999};
  EXPECT_EQ(ZoomValuesOut(atTop), (Range{Range::kTop, Range::kTop - 1999}));
  const Range atBottom{Range::kBottom + 999, Range::kBottom};
  EXPECT_EQ(ZoomValuesOut(atBottom), (Range{Range::kBottom + 1999, Range::kBottom}));
  const Range inside{1000, -999};
  EXPECT_EQ(ZoomValuesOut(inside), (Range{2000, -1999}));
  const Range nearTop{Range::kTop - 10, Range::kTop - 2009};
  EXPECT_EQ(ZoomValuesOut(nearTop), (Range{Range::kTop, Range::kTop - 2009 - 1000}));
  EXPECT_EQ(ZoomValuesOut(Range{}), Range{});
}

TEST(ChannelValues, SliderScrollBarAndWheelKeepTheRangeInside) {
  const std::int64_t minimum = MinimumValueRange(16);
  const Range full;
  const Range half = ZoomSliderRange(full, 71, 100, minimum);
  EXPECT_EQ(half.Size() % 2, 0);
  EXPECT_NEAR(double(half.Size()) / double(k2_32), 0.71 * 0.71, 0.01);
  EXPECT_EQ(ZoomSliderPosition(half.Size(), 100, minimum), 71);
  EXPECT_EQ(ZoomSliderRange(full, 0, 100, minimum).Size(), minimum);

  const Range quarter{Range::kTop, Range::kTop - (k2_32 / 4) + 1};
  EXPECT_EQ(ValueScrollPosition(quarter), 0);
  const Range scrolled = ScrolledValueRange(quarter, k2_32);  // past the end
  EXPECT_EQ(scrolled, (Range{Range::kBottom + k2_32 / 4 - 1, Range::kBottom}));
  EXPECT_EQ(ValueScrollPosition(scrolled), k2_32 - k2_32 / 4);

  // One notch toward the user over the middle row of a lane.
  const Range wheeled = WheelZoomedRange(full, 1, 50, 100, minimum);
  EXPECT_EQ(wheeled.Size(), static_cast<std::int64_t>(double(k2_32) * 0.8408964152537145) & ~1LL);
  EXPECT_LE(wheeled.top, Range::kTop);
  EXPECT_GE(wheeled.bottom, Range::kBottom);
  EXPECT_NEAR(double(wheeled.top + wheeled.bottom), 0, double(k2_32) / 1000);
  EXPECT_EQ(WheelZoomedRange(full, -1, 50, 100, minimum), full);
  EXPECT_EQ(WheelZoomedRange(Range{minimum / 2 - 1, -minimum / 2}, 4, 0, 100, minimum).Size(), minimum);
}

}  // namespace
