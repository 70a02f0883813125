// Where the Tracks pane's curves go: the runs of a lane that no sequence
// box covers, and the span of its own times that a curve sequence's box
// shows between two columns.
#include "regions/tracks/track_curve_lane.h"

#include <gtest/gtest.h>

namespace {

TEST(TrackCurveLane, TheCurveRunsOnlyWhereNoBoxCoversTheLane) {
  using Spans = std::vector<ColumnSpan>;
  const struct {
    Spans boxes;
    Spans open;
  } cases[] = {
      {{}, {{100, 500}}},
      {{{200, 300}}, {{100, 200}, {300, 500}}},
      // Overlapping boxes, given out of order, leave one gap each side.
      {{{250, 350}, {200, 300}}, {{100, 200}, {350, 500}}},
      // A box inside another, boxes over the ends, one beyond the lane.
      {{{50, 150}, {200, 400}, {250, 260}, {450, 600}, {700, 800}}, {{150, 200}, {400, 450}}},
      {{{0, 1000}}, {}},
      // Boxes that touch leave nothing between them.
      {{{200, 300}, {300, 400}}, {{100, 200}, {400, 500}}},
  };
  for (const auto& c : cases) EXPECT_EQ(UncoveredColumns(100, 500, c.boxes), c.open);
}

TEST(TrackCurveLane, ABoxShowsItsSequenceFromTheSourceOffsetToTheStretchedEnd) {
  const Rect rows{0, 10, 0, 20};
  // Played from 1000 for 800, the sequence from 50 on, stretched by 2:
  // object 1000 .. 1800 shows source 50 .. 450.
  const PlayedSpan span{1000, 800, 50, 2.0};
  const struct {
    std::int64_t first, last;
    std::int64_t origin, length;
  } cases[] = {
      {1000, 1800, 50, 400},
      {1200, 1400, 150, 100},
      // Columns before the event and after its end show only its own part.
      {600, 2400, 50, 400},
  };
  for (const auto& c : cases) {
    const std::optional<CurvePainter> lane = SourceCurveLane(span, 40, 240, c.first, c.last, rows);
    ASSERT_TRUE(lane) << c.first;
    EXPECT_EQ(lane->timeOrigin, c.origin) << c.first;
    EXPECT_EQ(lane->timeSpan, c.length) << c.first;
    EXPECT_EQ(lane->left, 40);
    EXPECT_EQ(lane->width, 200);
    EXPECT_EQ(lane->top, 10);
    EXPECT_EQ(lane->height, 20u);
  }
  // Columns that show no time of the event draw nothing.
  EXPECT_FALSE(SourceCurveLane(span, 40, 240, 2000, 2400, rows));
}

}  // namespace
