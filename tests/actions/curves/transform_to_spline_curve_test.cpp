/*
 * Tests replacing a run of curve points by fewer or equally many spline points, and the check that
 * a segment does not turn back in time. Fit performs the action over a time range; its Replaced
 * and Fitted lists tell what went out and what came in, while the curve itself shows the result.
 * SegmentOf rebuilds a Bezier segment from two stored points, so that the random test can sample
 * the very shape that the stored angles and lengths describe.
 */
#include "actions/curves/transform_to_spline_curve_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/actions/curves/curve_fixture.h"

using namespace tarvik_test;

namespace {

class SplineFitTest : public CurveTest {
 protected:
  // The range is half open, so the tests pass one more than the last position that should take
  // part, such as 2001 for a run ending at 2000.
  TransformToSplineCurveAction* Fit(std::int64_t start, std::int64_t end) {
    return Do(std::make_unique<TransformToSplineCurveAction>(token, *curve, start, end));
  }
  // The curve segment between two fitted points, as the curve evaluator
  // places the handles.
  static Bezier SegmentOf(const PointEvent& a, const PointEvent& b) {
    // Shifting by 15 bits brings values to the units in which handle lengths and angles are
    // measured; the full value 0x80000000 counts as 65536 units.
    const Vec2 p0{static_cast<double>(a.position), static_cast<double>(a.value >> 15)};
    const Vec2 p3{static_cast<double>(b.position), static_cast<double>(b.value >> 15)};
    const Vec2 out{std::cos(a.handleAngle) * a.outHandle, std::sin(a.handleAngle) * a.outHandle};
    const Vec2 in{std::cos(b.handleAngle) * b.inHandle, std::sin(b.handleAngle) * b.inHandle};
    // The incoming handle is subtracted because its angle is stored in the direction of time,
    // while the handle itself reaches back from the end point.
    return {p0, p0 + out, p3 - in, p3};
  }
  // The reverse of the shift in SegmentOf: V(16384) is 0x20000000. Units from 131072 on would no
  // longer fit into 32 bits.
  static std::uint32_t V(std::uint32_t units) { return units << 15; }
};

TEST_F(SplineFitTest, TwoPointsGetHandlesOfAThirdOfTheChord) {
  Point(0, V(0));
  Point(16384, V(16384));
  auto* fit = Fit(0, 16385);
  ASSERT_EQ(fit->Fitted().size(), 2u);
  const std::vector<Event*> events = CurveEvents();
  ASSERT_EQ(events.size(), 2u);
  for (Event* e : events) EXPECT_EQ(e->flags & 3, 2);
  const auto* a = static_cast<PointEvent*>(events[0]);
  const auto* b = static_cast<PointEvent*>(events[1]);
  // Handle lengths are stored as whole numbers, so the third is cut off, not rounded: a chord of
  // about 23170.5 gives about 7723.5, stored as 7723.
  const auto third = static_cast<std::uint32_t>(std::sqrt(2.0) * 16384 / 3);
  EXPECT_EQ(a->outHandle, third);
  EXPECT_EQ(b->inHandle, third);
  EXPECT_NEAR(a->handleAngle, std::atan(1.0), 1e-6);
}

TEST_F(SplineFitTest, AStraightRunBecomesOneSegmentAndUndoRestoresTheRecords) {
  // Each point lies on the line that rises 50 units per 100 positions, so the 19 inner points add
  // nothing to the shape.
  for (int i = 0; i <= 20; ++i) Point(i * 100, V(static_cast<std::uint32_t>(i * 50)));
  const std::vector<Event*> before = CurveEvents();
  Fit(0, 2001);
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 2000}));
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(CurveEvents(), before);
  ASSERT_TRUE(RedoCurve());
  EXPECT_EQ(curve->GetEventCount(), 2);
}

TEST_F(SplineFitTest, AVerticalJumpKeepsItsFirstAndLastPoint) {
  Point(0, V(10));
  Point(500, V(10));
  Point(1000, V(10));
  Point(1000, V(20000));
  Point(1000, V(40000));
  Point(1500, V(40000));
  auto* fit = Fit(0, 1501);
  EXPECT_EQ(fit->Replaced().size(), 6u);
  ASSERT_EQ(fit->Fitted().size(), 5u);  // the point with value 20000 is dropped
  // Collected in list order, so the value before the jump must come first and the one after it
  // second.
  std::vector<std::uint32_t> atJump;
  for (Event* e : CurveEvents())
    if (e->position == 1000) atJump.push_back(static_cast<PointEvent*>(e)->value);
  EXPECT_EQ(atJump, (std::vector<std::uint32_t>{V(10), V(40000)}));
}

TEST_F(SplineFitTest, SplineNeighboursJoinTheFitAndKeepTheirAngles) {
  PointEvent* leading = Spline(0, V(100), 0.3f, 50, 60);
  Point(100, V(200));
  Point(200, V(300));
  PointEvent* trailing = Spline(300, V(250), -0.2f, 70, 80);
  // The range itself holds just the points at 100 and 200. The points at 0 and 300 are taken in as
  // well because they are splines, which makes four.
  auto* fit = Fit(50, 250);
  ASSERT_EQ(fit->Replaced().size(), 4u);
  ASSERT_TRUE(fit->Fitted().front() != nullptr && fit->Fitted().back() != nullptr);
  EXPECT_EQ(fit->Fitted().front()->handleAngle, 0.3f);
  // The outer handles, incoming at the front and outgoing at the back, shape the curve beyond the
  // fit and so must keep their lengths.
  EXPECT_EQ(fit->Fitted().front()->inHandle, 60u);
  EXPECT_EQ(fit->Fitted().back()->handleAngle, -0.2f);
  EXPECT_EQ(fit->Fitted().back()->outHandle, 70u);
  EXPECT_EQ(CurveEvents().front()->position, 0);
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(CurveEvents().front(), leading);
  EXPECT_EQ(CurveEvents().back(), trailing);
}

TEST_F(SplineFitTest, FittedCurvesNeverRunBackwards) {
  // A fixed seed, so that each run tests the same curve.
  std::mt19937 random(7);
  std::int64_t x = 0;
  for (int i = 0; i < 400; ++i) {
    // Steps of 1 to 40 keep the positions strictly rising; a repeated position would make a jump,
    // which the strict comparison below does not allow.
    x += 1 + static_cast<std::int64_t>(random() % 40);
    Point(x, random() % 0x80000000u);
  }
  Fit(0, x + 1);
  const std::vector<Event*> events = CurveEvents();
  ASSERT_GE(events.size(), 2u);
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(events[i]->position, events[i + 1]->position);
    // Stored angles and truncated lengths may move a control point by up
    // to a position, never more.
    const Bezier b = SegmentOf(*static_cast<PointEvent*>(events[i]), *static_cast<PointEvent*>(events[i + 1]));
    double previous = b[0].x;
    for (int k = 1; k <= 100; ++k) {
      const double x = EvaluateBezier(3, b.data(), k / 100.0).x;
      EXPECT_GE(x, previous - 2.0) << "at t = " << k / 100.0;
      // Compares with the furthest position reached so far, not the last sample, so that many
      // small steps back cannot add up unnoticed.
      previous = std::max(previous, x);
    }
  }
}

TEST_F(SplineFitTest, TooFewPointsMakeAnEmptyAction) {
  Point(0, 1);
  // A single point spans no segment, so the action comes out empty and leaves the point in place;
  // the same goes for a range with no points at all.
  auto* fit = Fit(0, 100);
  EXPECT_TRUE(fit->Empty());
  EXPECT_EQ(curve->GetEventCount(), 1);
  EXPECT_TRUE(Fit(200, 300)->Empty());
}

TEST(BezierFit, TheTimeCheckComparesWholePositions) {
  struct Case {
    const char* name;
    Bezier curve;
    bool monotonic;
  };
  const double far = 4294967296.0;  // positions past 32 bits
  // Cut to 32 bits, far + 500 would become 500, and the forward curve across 2^32 would seem to
  // run backwards and the backward one forwards. In the last case the handle at 1807 lies past the
  // end at 1724, so the curve overshoots and returns.
  const Case cases[] = {
      {"forward", {{{0, 0}, {10, 5}, {20, 5}, {30, 0}}}, true},
      {"loops back", {{{0, 0}, {100, 5}, {-80, 5}, {30, 0}}}, false},
      {"across 2^32", {{{far - 500, 0}, {far - 200, 9}, {far + 200, 9}, {far + 500, 0}}}, true},
      {"backwards past 2^32", {{{far + 500, 0}, {far + 100, 9}, {far - 100, 9}, {far - 500, 0}}}, false},
      // Back by almost 4 positions just before its end, after the last sample.
      {"loops back near its end", {{{0, 0}, {481, 5}, {1807, 5}, {1724, 0}}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTimeMonotonic(c.curve), c.monotonic) << c.name;
}

}  // namespace
