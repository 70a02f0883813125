// Velocity rows, the Velocity pane's scale and the mode buttons' places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regions/curve/mode_button_layout.h"
#include "regions/velocity/velocity_rows.h"

namespace {

TEST(VelocityRowsTest, RowsAndVelocitiesMapBothWaysAtSmallMiddleAndTallPanes) {
  struct Case {
    int h, velocity, row, velocityOfRow;
  } cases[] = {
      // Two rows: the top one is 127 and the bottom one 0.
      {2, 127, 0, 127}, {2, 0, 1, 0},
      // 100 rows: the rows are 128ths of the pane, a row reads back as a
      // 99th of the velocities.
      {100, 127, 0, 127}, {100, 64, 49, 65}, {100, 100, 21, 101}, {100, 0, 99, 0},
      // 1000 rows: back and forth alike.
      {1000, 127, 0, 127}, {1000, 64, 495, 64}, {1000, 0, 999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("h " + std::to_string(c.h) + " velocity " + std::to_string(c.velocity));
    EXPECT_EQ(VelocityToY(c.velocity, c.h), c.row);
    EXPECT_EQ(YToVelocity(c.row, c.h), c.velocityOfRow);
  }
  // Out of range in, in range out; a pane of one row reads as 127.
  EXPECT_EQ(VelocityToY(200, 100), 0);
  EXPECT_EQ(VelocityToY(-5, 100), 99);
  EXPECT_EQ(YToVelocity(-10, 100), 127);
  EXPECT_EQ(YToVelocity(500, 100), 0);
  EXPECT_EQ(YToVelocity(0, 1), 127);
  EXPECT_EQ(YToVelocity(0, 0), 127);
  // Beyond the pane a drag reaches past the ends by the same mapping.
  EXPECT_EQ(VelocityAtRow(-10, 128), 137);
  EXPECT_EQ(VelocityAtRow(150, 400), YToVelocity(150, 400));
}

TEST(VelocityRowsTest, AHundredPixelScaleWithAttackHighlightsOneHundred) {
  const ValueScale scale = BuildVelocityScale(100, 100, true);
  std::vector<int> rows;
  for (const int velocity : {0, 16, 32, 48, 64, 80, 96, 100, 112, 127}) rows.push_back(VelocityToY(velocity, 100));
  EXPECT_EQ(scale.rows, rows);
  ASSERT_EQ(scale.highlighted, 7);
  EXPECT_EQ(scale.rows[7], VelocityToY(100, 100));
  // The label of 96, next to the highlighted row, is dropped.
  EXPECT_EQ(scale.labels, (std::vector<std::wstring>{L"0", L"", L"32", L"", L"64", L"", L"", L"100", L"", L"127"}));
}

TEST(VelocityRowsTest, LowPanesLoseTheirLabelsThenTheirInnerRows) {
  struct Case {
    int h;
    bool attack;
    int rows;
    int labelled;
    int highlightedVelocity;  // -1: none
  } cases[] = {
      {100, false, 9, 5, 64},   // release: 64 is a row of its own
      {30, true, 3, 0, -1},     // rows without labels, 100 not among them
      {20, true, 2, 0, -1},     // only the ends
      {1, true, 2, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("h " + std::to_string(c.h));
    const ValueScale scale = BuildVelocityScale(c.h, c.h, c.attack);
    EXPECT_EQ(scale.Count(), c.rows);
    int labelled = 0;
    for (const auto& label : scale.labels) labelled += !label.empty();
    EXPECT_EQ(labelled, c.labelled);
    if (c.highlightedVelocity < 0) {
      EXPECT_EQ(scale.highlighted, -1);
      continue;
    }
    ASSERT_GE(scale.highlighted, 0);
    EXPECT_EQ(scale.rows[std::size_t(scale.highlighted)], VelocityToY(c.highlightedVelocity, c.h));
  }
}

TEST(VelocityRowsTest, AdjustingPullsTowardThePressVelocityAndShiftsByTheRowChange) {
  struct Case {
    int x0, c, d, p, result;
  } cases[] = {
      {100, 60, 50, 60, 80},  // half-way to the press velocity
      {20, 60, 50, 60, 40},
      {100, 60, 0, 70, 110},  // straight up by ten
      {100, 60, -50, 60, 120}, // pushed away
      {64, 64, 100, 64, 64},
  };
  for (const Case& c : cases) EXPECT_EQ(AdjustedVelocity(c.x0, c.c, c.d, c.p), c.result) << c.x0 << " " << c.d;
}

TEST(ModeButtonLayoutTest, TheGroupGoesDownAcrossOrAwayByTheHeaderAndThePane) {
  // Button 21: margin 5, cell 24, no corner; the group is 2*5 + 3*24 + 2 = 84 long.
  const ModeButtonLayout narrow = LayOutModeButtons(30, 200, 21, 0, 20);
  EXPECT_FALSE(narrow.shown);
  const ModeButtonLayout down = LayOutModeButtons(100, 200, 21, 0, 20);
  ASSERT_TRUE(down.shown);
  EXPECT_FALSE(down.horizontal);
  EXPECT_EQ(down.faces[0], (Rect{5, 5, 21, 24}));
  EXPECT_EQ(down.faces[1], (Rect{5, 30, 21, 24}));
  EXPECT_EQ(down.faces[2], (Rect{5, 55, 21, 24}));
  EXPECT_EQ(down.bounds[0], (Rect{0, 0, 31, 30}));
  EXPECT_EQ(down.bounds[2], (Rect{0, 54, 31, 30}));
  EXPECT_EQ(down.kinds, (std::array<std::int32_t, 3>{3, 5, 4}));
  // A low pane with a header wider than the group and the slack: across.
  const ModeButtonLayout across = LayOutModeButtons(110, 60, 21, 0, 20);
  ASSERT_TRUE(across.shown);
  EXPECT_TRUE(across.horizontal);
  EXPECT_EQ(across.faces[1], (Rect{30, 5, 24, 21}));
  EXPECT_EQ(across.kinds, (std::array<std::int32_t, 3>{1, 5, 2}));
  // Not wide enough for the slack (the curve's 30): down again.
  EXPECT_FALSE(LayOutModeButtons(110, 60, 21, 0, 30).horizontal);
  // The ends grow by the corner radius.
  EXPECT_EQ(LayOutModeButtons(100, 200, 21, 3, 20).faces[0].height, 27);
}

}  // namespace
