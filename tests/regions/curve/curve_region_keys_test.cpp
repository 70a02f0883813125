// The Curve pane's keys beyond the walk and the single-point step: grid
// moves with Ctrl+Left/Right, plus and minus on several points, on a
// spline point's tangent lengths (Ctrl) and angle (Alt), and Home.
#include <gtest/gtest.h>

#include <numbers>

#include "model/timeline/grid.h"
#include "tests/regions/curve/curve_pane_fixture.h"

namespace {

using tarvik_test::CurvePaneTest;

// Feeds key codes to the pane's OnKey and reads the outcome from the points, the undo history and
// the view. The keys act on the selection, which the last argument of AddPoint sets here, so no
// mouse press is needed first. A test adds its points, shows the pane with 101 rows and then notes
// the step count, so that the expected counts are relative to that state.
constexpr int kCurveLeftKey = 0x25, kCurveRightKey = 0x27, kCurveHomeKey = 0x24, kCurvePlusKey = 0xBB,
              kCurveMinusKey = 0xBD;

TEST_F(CurvePaneTest, CtrlLeftAndRightMoveTheSelectionByAGridStepWithinTheTimeRange) {
  PointEvent* first = AddPoint(0, 0x40000000, 1, true);
  Show(101);
  const std::int64_t step = GridCodeToLength(view.Grid());
  ASSERT_GT(step, 0);
  const std::int32_t before = Steps();
  // The key is handled although the point at 0 cannot go further left, and a move that changes
  // nothing adds no undo step.
  EXPECT_TRUE(Pane().OnKey(kCurveLeftKey, kKeyCtrl));
  EXPECT_EQ(first->position, 0) << "a point at 0 stays";
  EXPECT_EQ(Steps(), before);
  Pane().OnKey(kCurveRightKey, kKeyCtrl);
  Pane().OnKey(kCurveRightKey, kKeyCtrl);
  EXPECT_EQ(first->position, 2 * step);
  Pane().OnKey(kCurveLeftKey, kKeyCtrl);
  EXPECT_EQ(first->position, step);
  EXPECT_EQ(Steps(), before + 3) << "each move its own step";
}

TEST_F(CurvePaneTest, PlusAndMinusStepSeveralPointsTogetherOrNoneOfThem) {
  PointEvent* low = AddPoint(2, 0x10000000, 1, true);
  // One key step, 0x4000000, below full scale at 0x80000000: the first plus lands exactly on the
  // top, the second is refused for both points.
  PointEvent* high = AddPoint(4, 0x7C000000, 1, true);
  Show(101);
  const std::int32_t before = Steps();
  EXPECT_TRUE(Pane().OnKey(kCurvePlusKey, 0));
  EXPECT_EQ(low->value, 0x14000000u);
  EXPECT_EQ(high->value, 0x80000000u);
  EXPECT_EQ(Steps(), before + 1);
  Pane().OnKey(kCurvePlusKey, 0);
  EXPECT_EQ(low->value, 0x14000000u) << "the top point would pass full scale";
  EXPECT_EQ(Steps(), before + 1);
  Pane().OnKey(kCurveMinusKey, 0);
  EXPECT_EQ(low->value, 0x10000000u);
  EXPECT_EQ(high->value, 0x7C000000u);
}

TEST_F(CurvePaneTest, CtrlAndAltPlusAndMinusShapeTheOnlySplinePointInOneStep) {
  PointEvent* point = AddPoint(4, 0x40000000, CurvePainter::kSplineShape, true);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    point->outHandle = 1000;
    point->inHandle = 2200;
  }
  Show(101);
  const std::int32_t before = Steps();
  Pane().OnKey(kCurvePlusKey, kKeyCtrl);
  // Plus multiplies both lengths by 1.1 and minus divides by it: 1100 / 1.1 is 1000 again, where
  // taking a tenth off would give 990.
  EXPECT_EQ(point->outHandle, 1100u);
  EXPECT_EQ(point->inHandle, 2420u);
  Pane().OnKey(kCurveMinusKey, kKeyCtrl);
  EXPECT_EQ(point->outHandle, 1000u);
  EXPECT_EQ(point->inHandle, 2200u);
  EXPECT_EQ(Steps(), before + 1) << "the presses in a row are one step";
  for (int i = 0; i < 3; ++i) Pane().OnKey(kCurvePlusKey, kKeyAlt);
  EXPECT_NEAR(point->handleAngle, 3 * std::numbers::pi / 64, 1e-6);
  // A press turns the handles by pi/64, so 32 presses make the quarter turn; with the three above,
  // 43 have been sent.
  for (int i = 0; i < 40; ++i) Pane().OnKey(kCurvePlusKey, kKeyAlt);
  EXPECT_NEAR(point->handleAngle, std::numbers::pi / 2, 1e-6) << "a quarter turn at most";
  // The angle presses join the step the length presses began, so the one undo below takes them
  // back too.
  EXPECT_EQ(Steps(), before + 1);
  Pane().OnKey(kCurvePlusKey, kKeyCtrl | kKeyAlt);
  EXPECT_EQ(point->outHandle, 1000u) << "Ctrl+Alt does nothing";
  ASSERT_TRUE(curve->History().Undo());
  EXPECT_EQ(point->handleAngle, 0.0f);
}

TEST_F(CurvePaneTest, HomeCentresTheSelectionInTheView) {
  AddPoint(6, 0x40000000, 1, true);
  Show(101);
  view.SetTimeRange(0, 2 * kBeat);
  SignalQueue::DeliverPending();
  // The view is two beats long, so it has to start one beat before the point: 6 - 1 = 5.
  EXPECT_TRUE(Pane().OnKey(kCurveHomeKey, 0));
  SignalQueue::DeliverPending();
  // The one-tick extent at six beats, centred in a view two beats long.
  EXPECT_NEAR(double(view.GetVisibleStart()), double(5 * kBeat), 1.0);
}

}  // namespace
