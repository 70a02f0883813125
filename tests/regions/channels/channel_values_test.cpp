// The Channels pane's arithmetic: lanes and their heights, the percent
// scale, and the value range's zooms, slider, scroll bar and wheel.
#include <gtest/gtest.h>

#include <vector>

#include "regions/channels/channel_lane_layout.h"
#include "regions/channels/channel_value_range.h"

namespace {

using ValueSpan = ChannelValueRange;
// The size of the full value range, 4294967296. It does not fit in 32 bits, so sizes are computed
// in 64.
constexpr std::int64_t k2_32 = std::int64_t(1) << 32;

TEST(ChannelLanes, CountAndHeightsShareTheSpareRowsByWeight) {
  // The results fit lanes of at least 11 rows with 3 rows between them. Four lanes need 4 * 11 + 3
  // * 3 = 53 of 60 rows and a fifth would need 67; 10 rows hold no lane, 11 hold one.
  EXPECT_EQ(LaneCount(2, 100), 2);
  EXPECT_EQ(LaneCount(8, 60), 4);
  EXPECT_EQ(LaneCount(2, 10), 0);
  EXPECT_EQ(LaneCount(0, 100), 0);
  EXPECT_EQ(LaneCount(3, 11), 1);
  const std::vector<int> equal{1000, 1000};
  // 100 rows less a gap of 3 and two minimums of 11 leave 75 spare. Half, rounded down, is 37,
  // which gives 48 rows; the last lane takes the remainder and gets 49.
  EXPECT_EQ(LayOutLanes(equal, 100), (std::vector<LaneSpan>{{0, 48}, {51, 49}}));
  const std::vector<int> heavy{3000, 1000};
  // 103 rows leave 78 spare. Three quarters are 58.5, so the first lane gets 58 and the second the
  // other 20; it starts at 69 + 3 = 72.
  EXPECT_EQ(LayOutLanes(heavy, 103), (std::vector<LaneSpan>{{0, 11 + 58}, {72, 11 + 20}}));
  // Twenty pixels up double the weight. The next two drags end on the upper and the lower limit.
  EXPECT_EQ(DraggedLaneWeight(1000, -20), 2000);
  EXPECT_EQ(DraggedLaneWeight(800000, -20), kLaneWeightMax);
  EXPECT_EQ(DraggedLaneWeight(1000, 40), kLaneWeightMin);
}

TEST(ChannelLanes, AZoomedScaleCountsItsDivisionsAndRowsBeyondTheShownValues) {
  // A quarter of full scale, 0 .. 2^30, over 330 rows: 2.5 % of 2^32 is 33
  // rows, the first division under 50 rows apart.
  const std::int64_t top = (std::int64_t(1) << 30) - 1;
  EXPECT_EQ(PercentDivisions(top, 0, 330, 1.0), 40);
  // Values outside the range lie beyond the lane, not on its edges.
  EXPECT_GT(PercentScaleRow(-(std::int64_t(1) << 29), top, 0, 330), 329 + 100);
  // 2^31 lies about one whole shown range above the top, so its row is near -330. The value -2^29
  // above lies half a range below the bottom, about 165 rows past the last.
  EXPECT_LT(PercentScaleRow(std::int64_t(1) << 31, top, 0, 330), -100);
  EXPECT_EQ(PercentScaleRow(0, top, 0, 330), 329) << "the bottom value on the last row";
}

TEST(ChannelLanes, PercentScaleDivisionsAtTheFullRange) {
  struct Case {
    int height;
    double scale;
    int divisions;
  };
  // At scale 1 the step from 2 to 8 divisions comes at 100 rows. At scale 2 a height of 199 still
  // gives 2, as 99 does at scale 1.
  const Case cases[] = {{99, 1, 2}, {100, 1, 8}, {200, 1, 8}, {400, 1, 10}, {199, 2, 2}, {31, 1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(PercentDivisions(ValueSpan::kTop, ValueSpan::kBottom, c.height, c.scale), c.divisions) << c.height;
  std::vector<int> labels;
  for (int k = 1; k < 8; ++k) labels.push_back(PercentLabel(PercentDivisionValue(k, 8)));
  // Labels give the distance from the middle without a sign: the first of eight divisions is three
  // quarters of the way from the middle to the top, the fourth is the middle itself.
  EXPECT_EQ(labels, (std::vector<int>{75, 50, 25, 0, 25, 50, 75}));
  EXPECT_EQ(PercentLabel(PercentDivisionValue(1, 2)), 0);
}

TEST(ChannelLanes, TheSpeakerDiagramSitsBesideOrBelowTheLabelWithTheSpeakersDot) {
  // Label 30 wide, buttons 21, margins 5: beside it from a left pane wider
  // than 10 + 30 + 48 = 88.
  struct Case {
    // The limit is exclusive: at exactly 88 the diagram already moves below the label.
    int leftPane;
    std::uint32_t speaker;
    Rect box;
    Rect dot;
  } cases[] = {
      {100, 1u << 0, {40, 17, 18, 16}, {40, 17, 6, 6}},   // front left, top left
      {100, 1u << 10, {40, 17, 18, 16}, {52, 22, 6, 6}},  // side right
      {100, 1u << 8, {40, 17, 18, 16}, {46, 27, 6, 6}},   // back centre
      {100, 1u << 3, {40, 17, 18, 16}, {}},               // the bass channel has no place
      {88, 1u << 1, {11, 40, 18, 16}, {23, 40, 6, 6}},    // below the label: front right
  };
  for (const Case& c : cases) {
    // Beside the label the box starts at 5 + 30 + 5 = 40 and is centred in 50 rows, (50 - 16) / 2
    // = 17. A dot on the right edge starts at 40 + 18 - 6 = 52.
    const SpeakerDiagram diagram = PlaceSpeakerDiagram(c.leftPane, 50, 30, 21, 5, c.speaker);
    EXPECT_EQ(diagram.box, c.box) << c.leftPane << " " << c.speaker;
    EXPECT_EQ(diagram.dot, c.dot) << c.leftPane << " " << c.speaker;
  }
}

TEST(ChannelValues, MinimumRangeKeepsSixtyFourSteps) {
  // Sixty-four steps of a 16-bit sample span 64 * 2^16 = 2^22, which is 2^32 >> 10. At 6 bits that
  // already is the full range, so 5 bits are capped there; -32 counts like 32.
  const std::pair<int, std::int64_t> cases[] = {
      {16, k2_32 >> 10}, {24, k2_32 >> 18}, {8, k2_32 >> 2}, {6, k2_32}, {5, k2_32}, {-32, k2_32 >> 26}, {32, k2_32 >> 26}};
  for (const auto& [bits, minimum] : cases) EXPECT_EQ(MinimumValueRange(bits), minimum) << bits;
}

TEST(ChannelValues, ZoomingInHalvesDownToTheMinimumAndOutGrowsAwayFromAnEdge) {
  const std::int64_t minimum = MinimumValueRange(16);
  ValueSpan range;
  int steps = 0;
  while (range.Size() > minimum) {
    const std::int64_t before = range.Size();
    range = ZoomValuesIn(range, minimum);
    // Also guards the loop: a zoom that failed to shrink the range would otherwise repeat forever.
    // From 2^32 down to 2^22 takes the ten steps expected below.
    ASSERT_EQ(range.Size(), before / 2);
    ++steps;
  }
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(ZoomValuesIn(range, minimum), range);
  EXPECT_EQ(ZoomSliderPosition(range.Size(), 100, minimum), 0);
  EXPECT_EQ(ZoomSliderPosition(k2_32, 100, minimum), 100);

  // Both ends belong to the range, so this one holds 1000 values. It cannot grow upward, so the
  // bottom alone moves and the size doubles to 2000.
  const ValueSpan atTop{ValueSpan::kTop, ValueSpan::kTop - 999};
  EXPECT_EQ(ZoomValuesOut(atTop), (ValueSpan{ValueSpan::kTop, ValueSpan::kTop - 1999}));
  const ValueSpan atBottom{ValueSpan::kBottom + 999, ValueSpan::kBottom};
  EXPECT_EQ(ZoomValuesOut(atBottom), (ValueSpan{ValueSpan::kBottom + 1999, ValueSpan::kBottom}));
  const ValueSpan inside{1000, -999};
  EXPECT_EQ(ZoomValuesOut(inside), (ValueSpan{2000, -1999}));
  // Of the 1000 values wanted above, 10 are left. The top stops at the edge and the bottom still
  // moves by 1000, so the size becomes 3010 and not 4000.
  const ValueSpan nearTop{ValueSpan::kTop - 10, ValueSpan::kTop - 2009};
  EXPECT_EQ(ZoomValuesOut(nearTop), (ValueSpan{ValueSpan::kTop, ValueSpan::kTop - 2009 - 1000}));
  EXPECT_EQ(ZoomValuesOut(ValueSpan{}), ValueSpan{});
}

TEST(ChannelValues, SliderScrollBarAndWheelKeepTheRangeInside) {
  const std::int64_t minimum = MinimumValueRange(16);
  const ValueSpan full;
  const ValueSpan half = ZoomSliderRange(full, 71, 100, minimum);
  EXPECT_EQ(half.Size() % 2, 0);
  // The size follows the square of the slider's position: 71 of 100 shows about half of the
  // values, since 0.71 * 0.71 = 0.5041.
  EXPECT_NEAR(double(half.Size()) / double(k2_32), 0.71 * 0.71, 0.01);
  EXPECT_EQ(ZoomSliderPosition(half.Size(), 100, minimum), 71);
  EXPECT_EQ(ZoomSliderRange(full, 0, 100, minimum).Size(), minimum);

  const ValueSpan quarter{ValueSpan::kTop, ValueSpan::kTop - (k2_32 / 4) + 1};
  EXPECT_EQ(ValueScrollPosition(quarter), 0);
  const ValueSpan scrolled = ScrolledValueRange(quarter, k2_32);  // past the end
  EXPECT_EQ(scrolled, (ValueSpan{ValueSpan::kBottom + k2_32 / 4 - 1, ValueSpan::kBottom}));
  // The position counts down from the top value, so its largest value is the full size less the
  // shown part, here three quarters of 2^32.
  EXPECT_EQ(ValueScrollPosition(scrolled), k2_32 - k2_32 / 4);

  // One notch toward the user over the middle row of a lane.
  const ValueSpan wheeled = WheelZoomedRange(full, 1, 50, 100, minimum);
  // The factor is the fourth root of one half, so four notches halve the range. Clearing the
  // lowest bit keeps the size even.
  EXPECT_EQ(wheeled.Size(), static_cast<std::int64_t>(double(k2_32) * 0.8408964152537145) & ~1LL);
  EXPECT_LE(wheeled.top, ValueSpan::kTop);
  EXPECT_GE(wheeled.bottom, ValueSpan::kBottom);
  EXPECT_NEAR(double(wheeled.top + wheeled.bottom), 0, double(k2_32) / 1000);
  EXPECT_EQ(WheelZoomedRange(full, -1, 50, 100, minimum), full);
  // The range already has the minimum size, so four more notches inward leave the size as it is.
  EXPECT_EQ(WheelZoomedRange(ValueSpan{minimum / 2 - 1, -minimum / 2}, 4, 0, 100, minimum).Size(), minimum);
}

}  // namespace
