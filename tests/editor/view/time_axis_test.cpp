/*
 * Checks the mapping between times and pixel columns, and the functions that work out a new time
 * range from a request, a wheel turn or a drag. A TimeAxis gets its columns and its range, and
 * then answers in both directions. The range functions take an axis and return or fill in a
 * TimeRange without changing the axis, so the tests build a second axis from the result to see
 * where a time ends up.
 */
#include "editor/view/time_axis.h"

#include <gtest/gtest.h>

namespace {

// By default the area covers columns 10 to 409, with its right edge at 410. The first column is
// not 0, so a forgotten offset shows up.
TimeAxis Axis(std::int64_t start, std::int64_t end, int first = 10, int width = 400) {
  TimeAxis axis;
  axis.SetColumns(first, width);
  axis.SetRange(start, end);
  return axis;
}

// Zoomed out (many times per column), zoomed in (many columns per time)
// and the ratios between, with starts on both sides of zero.
struct AxisCase {
  std::int64_t start, end;
  int width;
};
// Two of these lie just beside one time per column, where the mapping changes character: 397 times
// over 400 columns and 4001 over 4000.
constexpr AxisCase kAxes[] = {
    {0, 65536 * 16, 400}, {-1000, 999'999'999, 1000}, {500, 503, 400}, {7, 7 + 397, 400},
    {0, 1, 1},            {12345, 12345 + 4001, 4000}, {-30, 90, 7},
};

TEST(TimeAxisTest, ColumnsAndTimesMapBothWaysAtEveryZoom) {
  for (const AxisCase& c : kAxes) {
    const TimeAxis axis = Axis(c.start, c.end, 10, c.width);
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " over " << c.width);
    ASSERT_EQ(axis.Table().size(), static_cast<std::size_t>(c.width) + 1);
    EXPECT_EQ(axis.Table().front(), c.start);
    // Runs up to three widths past either side, so the mapping must hold outside the table too.
    for (int x = 10 - 3 * c.width; x <= 10 + 3 * c.width; ++x) {
      const std::int64_t t = axis.XToTime(x);
      if (axis.Length() >= axis.Width()) {
        // The first time of the column: it maps back there, one before it
        // to the column on its left.
        EXPECT_EQ(axis.TimeToX(t), x) << x;
        EXPECT_EQ(axis.TimeToX(t - 1), x - 1) << x;
      } else {
        // A time spans several columns: the one whose span covers x.
        EXPECT_LE(axis.TimeToX(t), x) << x;
        // For 500..503 over 400 columns, column 160 is 150 columns in, and 150 * 3 / 400 gives
        // time 501. That time begins about 133 columns in and 502 about 267, so column 160 lies
        // between them.
        EXPECT_GT(axis.TimeToX(t + 1), x) << x;
      }
      // The right edge is included because the table has one entry more than there are columns.
      if (x >= 10 && x <= 10 + c.width) {
        EXPECT_EQ(t, axis.ColumnTimeExact(x - 10));
      }
    }
  }
}

TEST(TimeAxisTest, EdgesOfTheArea) {
  const TimeAxis axis = Axis(1000, 5000);
  EXPECT_EQ(axis.TimeToX(999), 9);  // rounded down, not onto the first column
  EXPECT_EQ(axis.TimeToX(1000), 10);
  // Far times stop at the column limit instead of wrapping round. For INT64_MIN even the distance
  // from the start, 1000, does not fit in 64 bits.
  EXPECT_EQ(axis.TimeToX(INT64_MAX), kColumnLimit);
  EXPECT_EQ(axis.TimeToX(INT64_MIN), -kColumnLimit);
  EXPECT_EQ(axis.TimeToXClamped(-5), 10);
  // At 10 times per column the end would fall on 410, so it is held at the last column, 409.
  // ColumnTime below does accept 410, the right edge, and gives the end time there.
  EXPECT_EQ(axis.TimeToXClamped(5000), 409);
  EXPECT_EQ(axis.TimeToXClamped(3000), 210);
  EXPECT_EQ(axis.ColumnTime(-50), 1000);
  EXPECT_EQ(axis.ColumnTime(10), 1000);
  EXPECT_EQ(axis.ColumnTime(410), 5000);
  EXPECT_EQ(axis.ColumnTime(9000), 5000);
}

// A range of length 0 must not lead to a division by zero: times map to the first column and
// columns to the start. The table still has its 401 entries.
TEST(TimeAxisTest, AnEmptyRangeOrAreaMapsToTheStart) {
  TimeAxis empty = Axis(0, 0);
  EXPECT_EQ(empty.TimeToX(12345), 10);
  EXPECT_EQ(empty.XToTime(300), 0);
  EXPECT_EQ(empty.Table().size(), 401u);
  TimeAxis narrow = Axis(0, 100, 0, 0);
  // A width of 0 gives no entries at all, not the single one that width + 1 would suggest.
  EXPECT_TRUE(narrow.Table().empty());
  // False although the first column moves from 0 to 5, so the result does not simply report a
  // change.
  EXPECT_FALSE(narrow.SetColumns(5, 0));
  EXPECT_TRUE(narrow.SetColumns(5, 3));
  // The range set earlier is still in force, and the table is filled again for the new width
  // without another SetRange.
  EXPECT_EQ(narrow.Table().size(), 4u);
}

// The two ends are treated differently. A range that starts too low is moved up with its length
// kept, as -100..900 becomes 0..1000, while one that runs past the limit is cut there. Reversed
// ends are swapped, and an empty range becomes one unit long.
TEST(TimeAxisTest, RequestedRangesAreHeldInsideTheAxis) {
  const RangeBounds ticks{false, false, 0, true};
  const RangeBounds samples{false, false, 0, false};
  const RangeBounds nested{false, false, 5000, true};
  // Same lower bound as `nested`, but the embedded flag sets it aside, so 1000..2000 stays put.
  // Zero still holds as the lowest start.
  const RangeBounds embedded{false, true, 5000, true};
  const RangeBounds nothing{true, false, 0, true};
  struct Case {
    std::int64_t start, end;
    RangeBounds bounds;
    TimeRange expected;
  } cases[] = {
      {100, 200, ticks, {100, 200}},
      {200, 100, ticks, {100, 200}},
      {300, 300, ticks, {300, 301}},
      {kTickTimeLimit + 10, kTickTimeLimit + 99, ticks, {kTickTimeLimit - 1, kTickTimeLimit}},
      {kTickTimeLimit - 1, kTickTimeLimit + 99, ticks, {kTickTimeLimit - 1, kTickTimeLimit}},
      {5, kSampleTimeLimit * 2, samples, {5, kSampleTimeLimit}},
      {kSampleTimeLimit, kSampleTimeLimit, samples, {kSampleTimeLimit - 1, kSampleTimeLimit}},
      {-100, 900, ticks, {0, 1000}},
      {1000, 2000, nested, {5000, 6000}},
      {1000, 2000, embedded, {1000, 2000}},
      {-100, 900, embedded, {0, 1000}},
      {400, 900, nothing, {0, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoundTimeRange(c.start, c.end, c.bounds), c.expected) << c.start << ".." << c.end;
}

// A notch changes the length by an eighth, here 10000 of 80000, shared out by the pointer's place.
// One notch in at column 210, halfway across, takes 5000 off both ends and gives 13000..83000.
TEST(TimeAxisTest, WheelZoomKeepsTheTimeUnderThePointer) {
  const TimeAxis axis = Axis(8000, 8000 + 80000);
  EXPECT_EQ(WheelZoomedRange(axis, 1.0, 10).start, 8000);                 // first column keeps the start
  EXPECT_EQ(WheelZoomedRange(axis, 1.0, 410).end, axis.End());           // last column keeps the end
  EXPECT_EQ(WheelZoomedRange(axis, -2.0, 5000).end, axis.End());         // right of the area: as at the last
  for (int x : {60, 210, 333}) {
    for (double notches : {1.0, -1.0, 2.5}) {
      const TimeRange r = WheelZoomedRange(axis, notches, x);
      TimeAxis zoomed = Axis(r.start, r.end);
      // Rounding to whole times and columns may shift the result a little, so a difference of one
      // column of the old axis, 200, is allowed.
      EXPECT_NEAR(static_cast<double>(zoomed.XToTime(x)), static_cast<double>(axis.XToTime(x)),
                  static_cast<double>(axis.Length()) / axis.Width())
          << x << " " << notches;
      // 2.5 notches in leave 55000 and one notch out gives 90000.
      EXPECT_EQ(r.end - r.start, notches > 0 ? axis.Length() - std::int64_t(10000 * notches)
                                             : axis.Length() + std::int64_t(-10000 * notches));
    }
  }
}

TEST(TimeAxisTest, WheelScrollingMovesAnEighthPerNotch) {
  const TimeAxis axis = Axis(80000, 160000);
  EXPECT_EQ(WheelScrolledRange(axis, 1.0, kTickTimeLimit), (TimeRange{70000, 150000}));
  EXPECT_EQ(WheelScrolledRange(axis, -0.5, kTickTimeLimit), (TimeRange{85000, 165000}));
  // The horizontal wheel has the opposite sign: a positive turn moves to later times.
  EXPECT_EQ(HWheelScrolledRange(axis, 1.0, kTickTimeLimit), (TimeRange{90000, 170000}));
  // The range is stopped as a whole, with its end on the limit and its length of 80000 intact.
  EXPECT_EQ(WheelScrolledRange(axis, -1e9, 200000), (TimeRange{120000, 200000}));  // stops at the limit
}

TEST(TimeAxisTest, ZoomDragDoublesPerTwentyPixelsAboutThePress) {
  const TimeAxis axis = Axis(10000, 10000 + 40000);
  ZoomDragState drag;
  drag.tool = 7;
  TimeRange r;
  // The first call just records the press and returns false, with no range to set.
  ASSERT_FALSE(ZoomDragRange(drag, axis, 110, 5, kTickTimeLimit, r));  // the press
  const std::int64_t pressTime = axis.XToTime(110);
  for (const auto& [x, length] : {std::pair{130, 80000}, std::pair{90, 20000}, std::pair{110, 40000},
                                  std::pair{150, 160000}}) {
    // The axis stays as it was at the press, so the lengths follow from the distance to column 110
    // and do not build up from step to step: 40 pixels right is 40000 * 4.
    ASSERT_TRUE(ZoomDragRange(drag, axis, x, 5, kTickTimeLimit, r));
    EXPECT_EQ(r.end - r.start, length) << x;
    const TimeAxis zoomed = Axis(r.start, r.end);
    // The press time is 20000, 100 columns in. At a length of 160000 those columns span 40000, so
    // the range has to start near -20000: this function does not hold it at zero.
    EXPECT_NEAR(static_cast<double>(zoomed.XToTime(110)), static_cast<double>(pressTime),
                static_cast<double>(length) / axis.Width() + 1)
        << x;
  }
}

TEST(TimeAxisTest, ZoomDragStartsAgainWhenSomeoneElseMovedTheRange) {
  TimeAxis axis = Axis(0, 40000);
  ZoomDragState drag;
  drag.tool = 9;
  TimeRange r;
  ASSERT_FALSE(ZoomDragRange(drag, axis, 200, 0, kTickTimeLimit, r));
  ASSERT_TRUE(ZoomDragRange(drag, axis, 220, 0, kTickTimeLimit, r));
  axis.SetRange(r.start, r.end);
  // The caller notes the range it has set. The drag compares this with the axis to tell its own
  // change from someone else's.
  drag.lastSet = r;
  ASSERT_TRUE(ZoomDragRange(drag, axis, 240, 0, kTickTimeLimit, r));
  // 40 pixels from the press make 40000 * 4. Counting from the 80000 now on the axis would give
  // 320000.
  EXPECT_EQ(r.end - r.start, 160000);  // still against the press
  axis.SetRange(500, 1500);            // the user scrolled meanwhile
  // The axis no longer matches lastSet, so this call counts as a new press at column 240 with the
  // length found there.
  EXPECT_FALSE(ZoomDragRange(drag, axis, 240, 0, kTickTimeLimit, r));
  EXPECT_EQ(drag.pressX, 240);
  EXPECT_EQ(drag.length0, 1000);
}

TEST(TimeAxisTest, SlideDragMovesTheRangeWithThePointer) {
  const TimeAxis axis = Axis(40000, 80000);  // 100 per column
  ZoomDragState drag;
  drag.tool = 6;
  TimeRange r;
  ASSERT_FALSE(ZoomDragRange(drag, axis, 200, 0, kTickTimeLimit, r));
  ASSERT_TRUE(ZoomDragRange(drag, axis, 150, 0, kTickTimeLimit, r));
  // The pointer went 50 columns left, so the range moves 5000 later and the content follows the
  // pointer.
  EXPECT_EQ(r, (TimeRange{45000, 85000}));
  drag.tool = 8;
  // With the tool changed to 8, the same call yields no range.
  EXPECT_FALSE(ZoomDragRange(drag, axis, 150, 0, kTickTimeLimit, r));
}

}  // namespace
