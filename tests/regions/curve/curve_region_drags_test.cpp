// The Curve pane's mouse editing on a real curve sequence: one point's
// drag with and without the axis lock, a spline point's tangent handles,
// double-click insertion and deletion, the selection's move and copy, the
// sweep, the rectangle, the eraser's stroke and the view tools, each
// checked against the undo history.
#include <gtest/gtest.h>

#include <cmath>

#include "regions/curve/curve_scale.h"
#include "tests/regions/curve/curve_pane_fixture.h"

namespace {

using tarvik_test::CurvePaneTest;

constexpr std::uint32_t kCurveHalf = 0x40000000;
// Rows of a 101-row pane: row r stands for (100 - r) % of full scale.
constexpr int kCurveHalfRow = 50;
constexpr std::uint32_t kCurveRow20Value = 0x66666666;
constexpr std::int64_t kCurveColumn = tarvik_test::CurveOnTrack::kBeat / 100;

TEST_F(CurvePaneTest, DraggingAPointMovesItInOneStepAndAltKeepsItToOneAxis) {
  PointEvent* point = AddPoint(2, kCurveHalf);
  AddPoint(6, kCurveHalf);
  Show(101);
  view.SetTool(1);
  const std::uint32_t defaultValue = model.parameter->GetDefaultValue(nullptr);
  struct Case {
    const char* name;
    std::uint32_t flags;
    Point to;
    double beats;
    std::uint32_t value;
  } cases[] = {
      {"free", 0, {X(3), 20}, 3, kCurveRow20Value},
      {"Alt, mostly across: the value stays", kEventAlt, {X(3), kCurveHalfRow - 3}, 3, kCurveHalf},
      {"Alt, mostly up: the time stays", kEventAlt, {X(2) + 3, 20}, 2, kCurveRow20Value},
      {"Ctrl: the parameter's default", kEventCtrl, {X(3), 20}, 3, defaultValue},
  };
  for (const Case& c : cases) {
    curve->History().Clear();
    const std::int32_t before = Steps();
    Press(X(2), kCurveHalfRow, c.flags & kEventAlt);
    for (int i = 1; i <= 10; ++i)
      Move(X(2) + (c.to.x - X(2)) * i / 10, kCurveHalfRow + (c.to.y - kCurveHalfRow) * i / 10, c.flags);
    Release(c.to.x, c.to.y);
    EXPECT_EQ(Steps(), before + 1) << c.name;
    EXPECT_NEAR(double(point->position), c.beats * kBeat, double(kCurveColumn)) << c.name;
    EXPECT_EQ(point->value, c.value) << c.name;
    ASSERT_TRUE(curve->History().Undo()) << c.name;
    EXPECT_EQ(point->position, 2 * kBeat) << c.name;
    EXPECT_EQ(point->value, kCurveHalf) << c.name;
  }
}

TEST_F(CurvePaneTest, TheTangentHandlesOfTheOnlySelectedSplinePointSetItsAngleAndLengths) {
  PointEvent* point = AddPoint(4, kCurveHalf, CurvePainter::kSplineShape);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    point->outHandle = point->inHandle = kBeat;
  }
  Show(101);
  view.SetTool(1);
  Click(X(4), kCurveHalfRow);
  ASSERT_TRUE(point->IsSelected());
  // Two beats out and 20 rows up: dv = 20 * 65536 / 100, dt = 32768 ticks.
  const double dv = 20 * 65536.0 / 100;
  const double length = std::sqrt(dv * dv + 32768.0 * 32768.0);
  const double angle = std::asin(dv / length);
  const std::int32_t before = Steps();
  Drag({X(5), kCurveHalfRow}, {X(6), kCurveHalfRow - 20});
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_NEAR(point->outHandle, length, 2 * kCurveColumn);
  EXPECT_EQ(point->inHandle, std::uint32_t(kBeat));
  EXPECT_NEAR(point->handleAngle, angle, 0.01);
  EXPECT_EQ(point->position, 4 * kBeat) << "the point itself stays";
  // The backward handle, pulled up before the point, tilts the other way.
  Drag(Handles(*point).second, {X(2), kCurveHalfRow - 20});
  EXPECT_EQ(Steps(), before + 2);
  EXPECT_NEAR(point->inHandle, length, 2 * kCurveColumn);
  EXPECT_NEAR(point->handleAngle, -angle, 0.01);
  // A double click on a handle deletes nothing.
  const Point handle = Handles(*point).first;
  Press(handle.x, handle.y, kEventDoubleClick);
  Release(handle.x, handle.y);
  EXPECT_EQ(Points().size(), 1u);
  EXPECT_EQ(Steps(), before + 2);
  ASSERT_TRUE(curve->History().Undo());
  ASSERT_TRUE(curve->History().Undo());
  EXPECT_EQ(point->outHandle, std::uint32_t(kBeat));
  EXPECT_EQ(point->inHandle, std::uint32_t(kBeat));
  EXPECT_EQ(point->handleAngle, 0.0f);
}

TEST_F(CurvePaneTest, ADoubleClickInsertsAGrabbedPointOrDeletesTheClickedOne) {
  Show(101);
  Pane().SetDrawMode(2);
  view.SetTool(1);
  // On empty ground: a spline point with level tangents, dragged at once.
  Click(X(3), kCurveHalfRow);
  Press(X(3), kCurveHalfRow, kEventDoubleClick);
  ASSERT_EQ(Points().size(), 1u);
  EXPECT_TRUE(Points().front()->IsSelected()) << "after the press";
  Move(X(3), 20);
  EXPECT_TRUE(Points().front()->IsSelected()) << "after the move";
  Release(X(3), 20);
  ASSERT_EQ(Points().size(), 1u);
  const PointEvent* inserted = Points().front();
  EXPECT_EQ(inserted->flags & event_flags::kPointShapeMask, CurvePainter::kSplineShape);
  EXPECT_EQ(inserted->value, kCurveRow20Value);
  EXPECT_EQ(inserted->outHandle, 0u);
  EXPECT_EQ(inserted->inHandle, 0u);
  EXPECT_TRUE(inserted->IsSelected());
  EXPECT_EQ(Steps(), 2) << "the new point, then its move";
  // A double click on the point deletes it.
  Click(X(3), 20);
  Press(X(3), 20, kEventDoubleClick);
  Release(X(3), 20);
  EXPECT_TRUE(Points().empty());
  // With the pencil the first click draws a point the second does not delete.
  view.SetTool(3);
  Click(X(5), kCurveHalfRow);
  Press(X(5), kCurveHalfRow, kEventDoubleClick);
  Release(X(5), kCurveHalfRow);
  EXPECT_EQ(Points().size(), 1u);
}

TEST_F(CurvePaneTest, TheSelectionMovesOnReleaseAndCtrlThereLeavesCopies) {
  AddPoint(2, kCurveHalf, 1, true);
  AddPoint(4, 0x20000000, 1, true);
  AddPoint(6, kCurveHalf);
  Show(101);
  view.SetTool(1);
  const std::int32_t before = Steps();
  // One beat later and ten rows up (a tenth of full scale).
  const std::int64_t tenth = std::int64_t{kFullCurveValue} / 10;
  // Positions to a column: the move goes by whole columns.
  const auto atBeats = [&](std::vector<double> beats) {
    const std::vector<std::int64_t> positions = Positions();
    if (positions.size() != beats.size()) return false;
    for (std::size_t i = 0; i < beats.size(); ++i)
      if (std::llabs(positions[i] - std::int64_t(beats[i] * kBeat)) > kCurveColumn) return false;
    return true;
  };
  Drag({X(2), kCurveHalfRow}, {X(3), kCurveHalfRow - 10});
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_TRUE(atBeats({3, 5, 6}));
  EXPECT_NEAR(double(Points()[0]->value), double(kCurveHalf + tenth), 2);
  EXPECT_NEAR(double(Points()[1]->value), double(0x20000000 + tenth), 2);
  ASSERT_TRUE(curve->History().Undo());
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{2 * kBeat, 4 * kBeat, 6 * kBeat}));
  // Ctrl at the release: the dragged points stay, selected copies come in.
  Drag({X(2), kCurveHalfRow}, {X(3), kCurveHalfRow}, 0, kEventCtrl);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_TRUE(atBeats({2, 3, 4, 5, 6}));
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, true, false}));
  // A move beyond full scale stops where the top point reaches it.
  ASSERT_TRUE(curve->History().Undo());
  Click(X(2), kCurveHalfRow, kEventCtrl);
  Click(X(4), 75, kEventCtrl);
  ASSERT_EQ(Selection(), (std::vector<bool>{true, true, false}));
  Drag({X(2), kCurveHalfRow}, {X(2), 0});
  EXPECT_EQ(Points()[0]->value, kFullCurveValue);
  EXPECT_EQ(Points()[1]->value, 0x60000000u);
}

TEST_F(CurvePaneTest, SweepAndRectangleSelectPointsAndTheEraserRectangleDeletesThem) {
  AddPoint(2, kCurveHalf);
  AddPoint(4, 0x10000000);
  AddPoint(6, kCurveHalf);
  Show(101);
  view.SetTool(1);
  // The sweep takes every point it passes, whatever its value.
  Drag({X(1), 5}, {X(5), 5});
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, false}));
  // The rectangle from 30 % to 60 % of full scale takes only the first.
  Drag({X(1), 40}, {X(5), 70}, kEventShift);
  EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false}));
  const std::int32_t before = Steps();
  view.SetTool(4);
  Drag({X(1), 40}, {X(7), 70}, kEventShift);
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{4 * kBeat}));
  EXPECT_EQ(Steps(), before + 1);
}

TEST_F(CurvePaneTest, AnEraserStrokeIsOneStepAndARightPressBringsThePointsBack) {
  AddPoint(2, kCurveHalf);
  AddPoint(4, 0x10000000);
  AddPoint(6, kCurveHalf);
  Show(101);
  view.SetTool(4);
  const std::int32_t before = Steps();
  Drag({X(1), 5}, {X(5), 5});
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{6 * kBeat}));
  EXPECT_EQ(Steps(), before + 1);
  ASSERT_TRUE(curve->History().Undo());
  Press(X(1), 5);
  for (int i = 1; i <= 10; ++i) Move(X(1 + 0.4 * i), 5);
  EXPECT_EQ(Points().size(), 1u);
  RightPress(X(5), 5);
  EXPECT_EQ(Points().size(), 3u);
  EXPECT_FALSE(Pane().IsDragging());
}

TEST_F(CurvePaneTest, TheSlideToolMovesTheViewAndARightPressPutsItBack) {
  Show(101);
  view.SetTool(6);
  Press(X(4), kCurveHalfRow);
  Move(X(3), kCurveHalfRow);
  Move(X(2), kCurveHalfRow);
  EXPECT_GT(view.GetVisibleStart(), 0);
  RightPress(X(2), kCurveHalfRow);
  EXPECT_EQ(view.GetVisibleStart(), 0);
  Drag({X(4), kCurveHalfRow}, {X(2), kCurveHalfRow});
  EXPECT_GT(view.GetVisibleStart(), 0);
  EXPECT_EQ(Steps(), 0);
}

}  // namespace
