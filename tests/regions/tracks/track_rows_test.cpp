// The arithmetic of the Tracks pane's rows.
#include "regions/tracks/track_rows.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Both kinds of non-finite float are tried because they fail differently: NaN makes every ordered
// comparison false, and infinity times a zoom of 0 becomes NaN.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(TrackRows, RowHeightsFromStoredHeightAndZoom) {
  struct Case {
    float stored;
    int zoom;
    bool minimized;
    int height;
  };
  // The second argument, 20, is the least height and 1000 the most: 60 at zoom 50 gives 30, while
  // 60 at zoom 0 is raised to 20. Infinity falls to the least height, not to the cap.
  const Case cases[] = {
      {40, 100, false, 40},   {60, 50, false, 30},   {60, 0, false, 20},  {5000, 200, false, 1000},
      {300, 100, true, 20},   {300, 200, true, 20},  {10, 100, false, 20}, {20.6f, 100, false, 21},
      // A stored height that is no number, as a damaged project file gives.
      {kNaN, 100, false, 20}, {kInf, 100, false, 20}, {kInf, 0, false, 20}, {-kInf, 200, false, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrackRowHeight(c.stored, 20, c.zoom, c.minimized), c.height) << c.stored << " at " << c.zoom;
}

TEST(TrackRows, RowsStartAtTheTrackSpaceWithCollapsedRowsOnePixelApart) {
  std::vector<TrackRowPlace> rows;
  const std::vector<TrackRowInput> three{{40}, {40}, {40}};
  // The 3 is the space above the first row, between rows and below the last: 3 + 3 * 40 + 2 * 3 +
  // 3 = 132.
  EXPECT_EQ(PlaceTrackRows(three, 3, 20, 100, rows), 132);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].y, 3);
  EXPECT_EQ(rows[1].y, 46);
  EXPECT_EQ(rows[2].y, 89);

  const std::vector<TrackRowInput> collapsed{{40}, {40, false, true}, {40, false, true}, {40}};
  // The gap depends on the row below it: 1 before a collapsed row, 3 before a full one, so the
  // last row starts at 53 + 3 = 56.
  EXPECT_EQ(PlaceTrackRows(collapsed, 3, 20, 100, rows), 3 + 40 + 1 + 4 + 1 + 4 + 3 + 40 + 3);
  EXPECT_EQ(rows[1].y, 44);
  EXPECT_EQ(rows[1].height, 4);
  EXPECT_EQ(rows[2].y, 49);
  EXPECT_EQ(rows[3].y, 56);

  // The vector still holds four rows here, so this also checks that stale places are cleared.
  EXPECT_EQ(PlaceTrackRows({}, 3, 20, 100, rows), 3);
  EXPECT_TRUE(rows.empty());
}

TEST(TrackRows, ScrollTopKeepsItsPlaceAndMeterZones) {
  EXPECT_EQ(RescaleScrollTop(300, 1000, 1800), 540);
  // An old height of zero has no ratio to scale by, so the position stays.
  EXPECT_EQ(RescaleScrollTop(300, 0, 1800), 300);
  EXPECT_EQ(RescaleScrollTop(1, 3, 2), 1);  // (2 + 1) / 3
  // The levels are linear amplitudes: 0.1995 is -14 dB and 0.3162 is -10 dB.
  const auto [reference, above] = MeterZoneLevels(3);
  EXPECT_NEAR(reference, 0.1995, 1e-4);
  EXPECT_NEAR(above, 0.3162, 1e-4);
  EXPECT_NEAR(MeterZoneLevels(2).first, 0.2512, 1e-4);
  EXPECT_NEAR(MeterZoneLevels(4).second, 0.1585, 1e-4);
  EXPECT_EQ(MeterZoneLevels(1), std::make_pair(1.0f, 1.0f));
}

}  // namespace

// Rows count as descendants while they are deeper than the group; one deeper than the last marked
// row is skipped. In {0, 2, 1} the depth 1 row is not deeper than the marked 2, so it is marked
// too.
TEST(TrackRows, ABracketMarksEachShownDescendantOnceNotTheDescendantsOfADescendant) {
  struct Case {
    std::vector<int> depths;
    std::size_t group;
    std::vector<std::size_t> marks;
  };
  const Case cases[] = {
      {{0, 1, 1, 0}, 0, {1, 2}},           // two children, then a sibling
      {{0, 1, 2, 2, 1}, 0, {1, 4}},        // a child's own children stand on the child's bracket
      {{0, 1, 2, 2, 1}, 1, {2, 3}},
      {{0, 2, 1}, 0, {1, 2}},              // a hidden level between: still each once
      {{0, 0, 1}, 0, {}},                  // the next row is no descendant
      {{0, 1}, 1, {}},                     // the last row
  };
  for (const Case& c : cases)
    EXPECT_EQ(BracketDescendantRows(c.depths, c.group), c.marks) << "group " << c.group << " of " << c.depths.size();
}
