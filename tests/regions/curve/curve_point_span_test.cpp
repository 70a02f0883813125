// Which columns of a Curve pane one point's change repaints, on a real
// curve: between its neighbours and a little beyond its own column, wider
// for the readout of an only selected point, the whole lane where spline
// handles or a second selected event come or go, nothing out of view.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "regions/curve/curve_point_span.h"
#include "tests/regions/curve/curve_pane_fixture.h"

namespace {

using tarvik_test::CurveOnTrack;

constexpr std::int64_t kSpanBeat = CurveOnTrack::kBeat;

// 100 columns a beat from column 100, eight beats in view.
CurvePainter SpanLane() {
  CurvePainter lane;
  lane.left = 100;
  lane.width = 800;
  lane.timeOrigin = 0;
  lane.timeSpan = 8 * kSpanBeat;
  lane.height = 101;
  return lane;
}

TEST(CurvePointSpan, AChangeRepaintsFromNeighbourToNeighbourOrTheWholeLane) {
  using namespace change_flags;
  struct Case {
    const char* name;
    double at;
    std::uint8_t shape;
    bool selected;
    bool otherSelected;
    std::int32_t flags;
    bool whole;
    int from, to;
  } cases[] = {
      {"inserted between neighbours", 4, 1, false, false, kInserted, false, 300, 700},
      {"moved, the last point: to the right edge", 7, 1, false, false, kFieldsChanged, false, 700, 900},
      {"the only selected line point: room for its readout", 5.5, 1, true, false, kFieldsChanged, false, 300, 750},
      {"the only selected spline point moved", 4, 2, true, false, kFieldsChanged, true, 0, 0},
      {"a selected point inserted beside another selected", 4, 1, true, true, kInserted, true, 0, 0},
      {"deselected, leaving one other selected", 4, 1, false, true, kSelection, true, 0, 0},
      {"deselected, leaving nothing selected: the readout goes", 4, 1, false, false, kSelection, false, 300, 700},
      {"moved far beyond the view: the line to it crosses the rest of the view", 40, 1, false, false, kFieldsChanged,
       false, 700, 900},
  };
  for (const Case& c : cases) {
    CurveOnTrack model{parameter_kind::kLevel};
    model.AddPoint(2, 0x10000000, 1, c.otherSelected);
    model.AddPoint(6, 0x10000000);
    PointEvent* point = model.AddPoint(c.at, 0x40000000, c.shape, c.selected);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const PointRepaint span = PointRepaintSpan(*model.curve, *point, c.flags, SpanLane());
    EXPECT_EQ(span.whole, c.whole) << c.name;
    if (c.whole) continue;
    EXPECT_EQ(span.from, c.from) << c.name;
    EXPECT_EQ(span.to, c.to) << c.name;
  }
}

// Zoomed in to a tick over the lane, columns out of view saturate at the
// int range: the span keeps to the lane without wrapping.
TEST(CurvePointSpan, AtExtremeZoomTheSpanKeepsToTheLane) {
  using namespace change_flags;
  constexpr std::int64_t kFar = 200 * kSpanBeat;  // beyond the int range of columns
  struct Case {
    const char* name;
    std::int64_t at;
    std::vector<std::int64_t> others;
    std::int32_t flags;
    bool empty;
    int from, to;
  } cases[] = {
      {"in view between neighbours far on both sides", 0, {-kFar, kFar}, kInserted, false, 100, 900},
      {"far right, its neighbour in view", kFar, {0}, kFieldsChanged, false, 100, 900},
      {"far left, the first point, its neighbour at the left edge", -kFar, {0}, kFieldsChanged, false, 100, 100},
      {"far left with its neighbour: nothing in view", -kFar, {-kFar + 1}, kFieldsChanged, true, 0, 0},
      {"removed far left before a point at the left edge", -kFar, {0}, kRemoved, false, 100, 100},
  };
  for (const Case& c : cases) {
    CurveOnTrack model{parameter_kind::kLevel};
    CurvePainter lane = SpanLane();
    lane.timeOrigin = 300 * kSpanBeat;
    lane.timeSpan = 1;
    for (std::int64_t other : c.others) model.AddPoint(double(lane.timeOrigin + other) / kSpanBeat, 0x10000000);
    auto* point = CreateEventOf<PointEvent>();
    point->position = lane.timeOrigin + c.at;
    point->value = 0x40000000;
    point->flags = 1;
    if ((c.flags & kRemoved) == 0) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      EventEditScope scope(token, *model.curve);
      scope.Begin();
      scope.Insert(point, nullptr);
      scope.Commit();
    }
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      const PointRepaint span = PointRepaintSpan(*model.curve, *point, c.flags, lane);
      EXPECT_FALSE(span.whole) << c.name;
      EXPECT_EQ(span.Empty(), c.empty) << c.name;
      if (!c.empty) {
        EXPECT_EQ(span.from, c.from) << c.name;
        EXPECT_EQ(span.to, c.to) << c.name;
      }
    }
    if ((c.flags & kRemoved) != 0) Event::Delete(point, false);
  }
}

TEST(CurvePointSpan, ARemovedPointRepaintsBetweenThePointsAroundWhereItStood) {
  CurveOnTrack model{parameter_kind::kLevel};
  model.AddPoint(2, 0x10000000);
  model.AddPoint(6, 0x10000000);
  auto* gone = CreateEventOf<PointEvent>();
  gone->position = 4 * kSpanBeat;
  gone->value = 0;
  gone->flags = 1;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    PointRepaint span = PointRepaintSpan(*model.curve, *gone, change_flags::kRemoved, SpanLane());
    EXPECT_EQ(span.from, 300);
    EXPECT_EQ(span.to, 700);
    gone->position = kSpanBeat;  // before the first point: from the left edge
    const PointRepaint first = PointRepaintSpan(*model.curve, *gone, change_flags::kRemoved, SpanLane());
    EXPECT_EQ(first.from, 100);
    EXPECT_EQ(first.to, 300);
    // A removal wholly before the view repaints nothing.
    CurvePainter later = SpanLane();
    later.timeOrigin = 10 * kSpanBeat;
    gone->position = 4 * kSpanBeat;
    span = PointRepaintSpan(*model.curve, *gone, change_flags::kRemoved, later);
    EXPECT_FALSE(span.whole);
    EXPECT_TRUE(span.Empty());
  }
  Event::Delete(gone, false);
}

}  // namespace
