// The plans a timeline pane paints from: its grid lines, the column strips
// a range change repaints and the animated scroll.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/view/auto_scroll_speed.h"
#include "editor/view/grid_plan.h"
#include "editor/view/range_columns.h"
#include "editor/view/scroll_animation.h"
#include "editor/view/side_column_plan.h"
#include "editor/view/time_axis.h"
#include "model/timeline/signature_iterator.h"

namespace {

constexpr std::int64_t kBar = 65536;
constexpr int kFirstColumn = 50;

// The time axis of the request; one at a time.
TimeAxis& PlanAxis(std::int64_t start, std::int64_t end, int width) {
  static TimeAxis axis;
  axis.SetColumns(kFirstColumn, width);
  axis.SetRange(start, end);
  return axis;
}

GridRequest Request(std::int64_t start, std::int64_t end, int width, bool snap, int code) {
  GridRequest r;
  r.axis = &PlanAxis(start, end, width);
  r.objectLength = end - start;
  r.snapGrid = snap;
  r.gridCode = code;
  r.clipLeft = kFirstColumn;
  r.clipRight = kFirstColumn + width;
  return r;
}

const std::vector<GridSection> kFourFour = {{0, SignatureIterator::kNoChange, 4, 4, kBar}};

std::vector<GridLine> Plan(const GridRequest& r, const std::vector<GridSection>& sections = kFourFour) {
  std::vector<GridLine> lines;
  PlanGridLines(r, sections, lines);
  return lines;
}

}  // namespace

TEST(GridSpacing, BeatsHalvedOrDoubledAndBarsInPowersOfTwo) {
  struct Case {
    std::int64_t length;
    int width, numerator, denominator, minPixels;
    std::int64_t expected;
  };
  const Case cases[] = {
      {16 * kBar, 1600, 4, 4, 20, 16384},        // beats are wide enough
      {kBar, 4000, 4, 4, 8, 256},                // halved down to 2 x 8 pixels
      {1000 * kBar, 1000, 4, 4, 20, 32 * kBar},  // 20 bars to the line: the next power of two
      {kBar, 1, 4, 4, 20, 2097152},              // less than a bar shown: beats doubled
      {12 * 49152, 1200, 3, 4, 20, 16384},       // 3/4
      {0, 100, 4, 4, 8, 1},                      // nothing shown
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridSpacing(c.length, c.width, c.numerator, c.denominator, c.minPixels), c.expected)
        << c.length << " over " << c.width;
}

TEST(GridPlan, BarAndBeatGridStrengthsAtEighthsThirtyTwoPixelsApart) {
  // Four bars over 1024 columns: 256 ticks a column, eighths 32 columns apart.
  const std::vector<GridLine> lines = Plan(Request(0, 4 * kBar, 1024, false, 0));
  ASSERT_EQ(lines.size(), 32u);
  for (int k = 0; k < 32; ++k) {
    const std::uint8_t alpha = k % 8 == 0 ? kBarLineAlpha : k % 2 == 0 ? kBeatLineAlpha : kSubBeatLineAlpha;
    EXPECT_EQ(lines[static_cast<std::size_t>(k)], (GridLine{kFirstColumn + 32 * k, alpha})) << k;
  }
}

TEST(GridPlan, LinesKeepTheirDistanceAndEveryVisibleBarHasItsLine) {
  struct Zoom {
    std::int64_t start, end;
    int width;
  };
  const Zoom zooms[] = {{0, kBar / 4, 4000}, {-kBar / 3, 3 * kBar, 4000}, {5000, 40 * kBar, 1500}, {0, 3000 * kBar, 800}};
  const int codes[] = {0, 16, 20, 23, 34, 36, 39, 52, 55};
  for (const Zoom& z : zooms)
    for (int code : codes) {
      const bool snap = code != 0;
      const GridRequest r = Request(z.start, z.end, z.width, snap, code);
      const std::vector<GridLine> lines = Plan(r);
      const int minPixels = snap ? kSnapGridMinPixels : kBeatGridMinPixels;
      for (std::size_t i = 1; i < lines.size(); ++i)
        ASSERT_GE(lines[i].column - lines[i - 1].column, minPixels) << code << " at " << lines[i].column;
      for (const GridLine& line : lines) ASSERT_LT(line.column, r.clipRight);
      const std::int64_t spacing = GridSpacing(r.objectLength, z.width, 4, 4, minPixels);
      if (spacing > kBar) continue;  // several bars to a line
      for (std::int64_t bar = 0; bar < z.end; bar += kBar) {
        const int column = r.axis->TimeToX(bar);
        if (bar < z.start || column >= r.clipRight) continue;
        bool found = false;
        for (const GridLine& line : lines) found = found || (line.column == column && line.alpha == kBarLineAlpha);
        EXPECT_TRUE(found) << "bar line at " << bar << " code " << code;
      }
    }
}

TEST(GridPlan, ATripletGridRestartsAtEveryBarLine) {
  // Quarter triplets (10922 ticks, rounded down) in 4/4, 256 ticks a column:
  // six lines a bar, the sixth at the bar line itself.
  const std::vector<GridLine> lines = Plan(Request(0, 2 * kBar, 512, true, 34));
  std::vector<GridLine> expected;
  for (int bar = 0; bar < 2; ++bar)
    for (int k = 0; k < 6; ++k)
      expected.push_back({kFirstColumn + static_cast<int>((bar * kBar + k * 10922) / 256),
                          k == 0 ? kBarLineAlpha : kBeatLineAlpha});
  EXPECT_EQ(lines, expected);
}

TEST(GridPlan, ASignatureChangeStartsItsOwnBarsAndTheClipBoundsTheLines) {
  // Two bars of 4/4, then 3/4; one bar a 256 columns: bar lines only.
  const std::vector<GridSection> sections = {{0, 2 * kBar, 4, 4, kBar},
                                             {2 * kBar, SignatureIterator::kNoChange, 3, 4, 49152}};
  GridRequest r = Request(0, 16 * kBar, 1024, true, 16);
  std::vector<int> bars;
  for (const GridLine& line : Plan(r, sections)) bars.push_back(line.column - kFirstColumn);
  const std::vector<int> expected = {0, 64, 128, 176, 224, 272, 320, 368, 416, 464, 512, 560, 608,
                                     656, 704, 752, 800, 848, 896, 944, 992};
  EXPECT_EQ(bars, expected);
  r.clipLeft = kFirstColumn + 100;
  r.clipRight = kFirstColumn + 300;
  bars.clear();
  for (const GridLine& line : Plan(r, sections)) bars.push_back(line.column - kFirstColumn);
  EXPECT_EQ(bars, (std::vector<int>{128, 176, 224, 272}));
}

TEST(RangeColumns, AChangeRepaintsOnlyTheStripsThatChanged) {
  struct Case {
    RangeColumns now, before;
    std::vector<ColumnStrip> strips;
  };
  const Case cases[] = {
      {{-1, -1}, {-1, -1}, {}},
      {{-1, -1}, {10, 20}, {{10, 21}}},
      {{0, 5}, {-1, -1}, {{0, 6}}},  // a range from column 0 on counts as shown
      {{30, 40}, {10, 20}, {{10, 21}, {30, 41}}},
      {{12, 25}, {10, 20}, {{10, 12}, {21, 26}}},
      {{10, 20}, {10, 20}, {}},
      {{10, 15}, {10, 20}, {{16, 21}}},
  };
  for (const Case& c : cases) {
    const ColumnStrips out = PlanColumnChange(c.now, c.before);
    const std::vector<ColumnStrip> strips(out.strips.begin(), out.strips.begin() + out.count);
    EXPECT_EQ(strips, c.strips) << c.now.first << ".." << c.now.last << " from " << c.before.first;
  }
}

TEST(ScrollAnimation, ReachesItsTargetWithinFourHundredMilliseconds) {
  ScrollAnimation longScroll;
  longScroll.Begin(1000, 900000, 100, 3000, 0, 400, 5000);
  EXPECT_EQ(longScroll.DurationMs(), 400u);
  std::int64_t last = 1000;
  std::uint32_t now = 5000;
  ScrollAnimation::Step step = longScroll.At(now);
  EXPECT_GT(step.time, 1000);  // the first heartbeat is already into it
  for (; !step.finished; step = longScroll.At(now += 25)) {
    EXPECT_GE(step.time, last);
    last = step.time;
  }
  EXPECT_LE(now - 5000, 400u);
  EXPECT_EQ(step.time, 900000);
  EXPECT_EQ(step.vertical, 400);

  ScrollAnimation shortScroll;
  shortScroll.Begin(0, 64, 10, 13, 0, 4, 100);  // 5 pixels away
  EXPECT_EQ(shortScroll.DurationMs(), 5u);
  EXPECT_TRUE(shortScroll.At(100).finished);
}

TEST(SideColumn, EachControlShowsOnlyWhenThePaneIsTallEnough) {
  // s = 16: the scroll bar needs 50 pixels plus an edge pixel above and
  // below unless a recess borders the pane there.
  struct Case {
    int height;
    bool recessAbove, recessBelow;
    bool bar, slider, buttons;
  };
  const Case cases[] = {
      // Without the scroll bar its height is left for the others.
      {50, true, true, true, false, false},   {49, true, true, false, false, true},
      {52, false, false, true, false, false}, {51, false, false, false, false, true},
      {101, true, true, true, true, true},    {100, true, true, true, false, true},
      {40, false, false, false, false, true}, {32, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SideColumnRequest r{c.height, 300, 16, c.recessAbove, c.recessBelow, true, true, true};
    const SideColumnPlan plan = PlanSideColumn(r);
    EXPECT_EQ(plan.scrollBarShown, c.bar) << c.height;
    EXPECT_EQ(plan.zoomSliderShown, c.slider) << c.height;
    EXPECT_EQ(plan.buttonsShown, c.buttons) << c.height;
  }
}

TEST(SideColumn, PanelsStackFromTheBottomOverlappingByAPixel) {
  const SideColumnPlan plan = PlanSideColumn({200, 300, 16, false, false, true, true, true});
  EXPECT_EQ(plan.secondButtonPanel, (Rect{284, 182, 16, 18}));
  EXPECT_EQ(plan.firstButtonPanel, (Rect{284, 165, 16, 18}));
  // 3s + 2 + min(3s + 2, (h - 3s - 2) / 6) = 50 + 25.
  EXPECT_EQ(plan.zoomSliderPanel, (Rect{284, 91, 16, 75}));
  EXPECT_EQ(plan.scrollBarPanel, (Rect{284, 0, 16, 92}));
  EXPECT_EQ(plan.Bounds(), (Rect{284, 0, 16, 200}));
  EXPECT_EQ(ControlInPanel(plan.zoomSliderPanel), (Rect{0, 1, 16, 73}));
}

TEST(AutoScrollPixels, FallWithTheSquareOfTheDistanceWithinTheBand) {
  struct Case {
    int distance, band, speed;
    std::uint32_t ms;
    double pixels;
  } cases[] = {
      {14, 14, 500, 1000, 500.0},  // at the band width: the full speed
      {40, 14, 500, 1000, 500.0},  // farther counts as the band width
      {7, 14, 500, 1000, 125.0},   // half the distance: a quarter
      {1, 14, 500, 1000, 500.0 * 4 / 196},  // below 2 counts as 2
      {0, 14, 500, 1000, 500.0 * 4 / 196},
      {1, 0, 500, 100, 50.0},      // the band is at least 2 wide
      {14, 14, 500, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AutoScrollPixels(c.distance, c.band, c.speed, c.ms), c.pixels, 1e-9) << c.distance << " " << c.band;
}
