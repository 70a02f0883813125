/*
 * Evaluates automation curves between two points with CurveSegment, which divides a segment into
 * steps and remembers the current one. Callers set the step limits, then load the end points, then
 * ask for values; Advance moves to the step containing a position and reports whether the position
 * lies in the segment. The tests cover straight, held and curved segments, and finally a track's
 * flattened curve, where the right segment must be chosen first.
 */
#include "model/curves/curve_segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "model/curves/curve_cache.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/curve_builders.h"

using namespace tarvik_test;

namespace {

// Full scale for point values. It is 2 to the power of 31, one more than a signed 32-bit integer
// can hold, hence the unsigned type.
constexpr std::uint32_t kTop = 0x80000000u;

// Two Point events kept in place.
struct PointPair {
  // The events are plain members, so both are initialised in place before any point data is
  // written to them.
  PointPair(const PointSpec& a, const PointSpec& b) {
    from.InitInPlace();
    to.InitInPlace();
    SetPoint(from, a);
    SetPoint(to, b);
  }
  PointEvent from, to;
};

CurveSegment Segment(const PointPair& points, std::int64_t valueStep, bool interpolate) {
  CurveSegment s;
  s.minStep = 256;
  s.valueStep = valueStep;
  s.interpolate = interpolate ? 1 : 0;
  s.SetFromPoints(&points.from, &points.to);
  return s;
}

TEST(CurveSegmentTest, AStraightRampFor128ValuesStepsEvery512TicksOneValueEach) {
  const PointPair points({0, 0, kLinear}, {65536, kTop, kLinear});
  // One value step is 2^31 / 128 = 2^24, and 65536 ticks / 128 give 512 ticks per step. That is
  // above the minimum step of 256, so the value step decides the spacing.
  CurveSegment s = Segment(points, kTop / 128, false);
  EXPECT_TRUE(s.straight);
  struct Case {
    std::int64_t x, stepStart;
    std::uint32_t value;
  };
  // A step keeps the value of its start: position 3000 falls in step 5, which starts at 5 * 512 =
  // 2560 and gives 5 * 2^24. The last step therefore stays at 127 and does not reach the top.
  const Case cases[] = {{0, 0, 0}, {511, 0, 0}, {512, 512, 1u << 24}, {1000, 512, 1u << 24},
                        {65535, 65024, 127u << 24}, {3000, 2560, 5u << 24}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.ValueAt(c.x), c.value) << c.x;
    EXPECT_EQ(s.stepStart, c.stepStart) << c.x;
    EXPECT_EQ(s.stepEnd, c.stepStart + 512) << c.x;
  }
  std::set<std::uint32_t> values;
  for (std::int64_t x = 0; x < 65536; ++x) values.insert(s.ValueAt(x));
  EXPECT_EQ(values.size(), 128u);
  // The end position is already outside the segment, and outside it the value is 0 rather than
  // that of the nearest point.
  EXPECT_FALSE(s.Advance(65536));
  EXPECT_EQ(s.ValueAt(70000), 0u);
  EXPECT_FALSE(s.Advance(-1));
}

TEST(CurveSegmentTest, StepPointsHoldAndLinearPointsOnContinuousParametersRampInOneStep) {
  const PointPair hold({100, 1234, kStep}, {200, kTop, kLinear});
  CurveSegment s = Segment(hold, 0x200000, true);
  for (std::int64_t x : {100, 150, 199}) EXPECT_EQ(s.ValueAt(x), 1234u) << x;
  EXPECT_EQ(s.ValueAt(200), 0u);  // past the segment

  const PointPair ramp({0, 0, kLinear}, {1000, kTop, kLinear});
  CurveSegment r = Segment(ramp, 0x200000, true);
  EXPECT_EQ(r.ValueAt(250), kTop / 4);
  // The product with 999 exceeds 32 bits, so it is formed in 64 bits and narrowed after the
  // division.
  EXPECT_EQ(r.ValueAt(999), static_cast<std::uint32_t>(999ull * kTop / 1000));
  EXPECT_EQ(r.stepStart, 0);
  EXPECT_EQ(r.stepEnd, 1000);
  // Falling ramps interpolate on magnitudes.
  const PointPair fall({0, kTop, kLinear}, {1000, 0, kLinear});
  CurveSegment f = Segment(fall, 0x200000, true);
  EXPECT_EQ(f.ValueAt(750), kTop / 4);
}

// The exact value of the cubic at position x (bisection on the curve
// parameter, the curve rising in x).
double ExactValue(const CurveSegment& s, double x) {
  double lo = 0.0, hi = 1.0;
  auto at = [](double u, double a, double b, double c, double d) {
    const double v = 1.0 - u;
    return v * v * v * a + 3 * v * v * u * b + 3 * v * u * u * c + u * u * u * d;
  };
  // Each round halves the interval, and 60 rounds shrink it to 2^-60, far below the tolerance of
  // the comparison.
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (at(mid, s.x0, s.x1, s.x2, s.x3) < x ? lo : hi) = mid;
  }
  // The control heights are values divided by 0x8000, so the result is scaled back for comparison
  // with ValueAt.
  return at(lo, s.y0, s.y1, s.y2, s.y3) * 0x8000;
}

TEST(CurveSegmentTest, CurvedSegmentsFollowTheCubicInBoundedSteps) {
  // An S-curve from 0 to the top over 65536 ticks.
  const PointPair sCurve({0, 0, kCurve, 0.0f, 20000, 0}, {65536, kTop, kCurve, 0.0f, 0, 20000});
  CurveSegment s = Segment(sCurve, 0x200000, true);
  EXPECT_FALSE(s.straight);
  // The handle lengths are measured from their own points: 0 + 20000 for the first and 65536 -
  // 20000 = 45536 for the second.
  EXPECT_EQ(s.x1, 20000);
  EXPECT_EQ(s.x2, 45536);
  std::uint32_t previous = 0;
  std::set<std::int64_t> steps;
  double worst = 0.0;
  for (std::int64_t x = 0; x < 65536; ++x) {
    ASSERT_TRUE(s.Advance(x)) << x;
    ASSERT_LE(s.stepStart, x);
    ASSERT_LT(x, s.stepEnd);
    const std::uint32_t v = s.ValueAt(x);
    ASSERT_GE(v, previous) << x;
    previous = v;
    steps.insert(s.stepStart);
    worst = std::max(worst, std::abs(v - ExactValue(s, static_cast<double>(x))));
  }
  // With a minimum step of 256 ticks, 65536 ticks hold at most 256 steps. The lower bound below
  // rules out a curve reduced to a few coarse pieces.
  EXPECT_LE(steps.size(), 256u);  // at least minStep long or valueStep high
  EXPECT_GT(steps.size(), 20u);
  // The tolerance is two value steps, 2^22, or 1/512 of full scale.
  EXPECT_LT(worst, 0x200000 * 2.0);
  EXPECT_FALSE(s.Advance(65536));
  // Going back restarts the stepping and gives the same values again.
  const std::uint32_t at30000 = Segment(sCurve, 0x200000, true).ValueAt(30000);
  EXPECT_EQ(s.ValueAt(30000), at30000);
}

class FlattenedSegmentTest : public ArrangementTest {};

TEST_F(FlattenedSegmentTest, ValuesAcrossSegmentBoundariesComeFromTheRightSegment) {
  Track* track = Add(0);
  Sequence* curve = MakeCurveSequence(token, *arrangement);
  // Played from position 500, these points land at 500, 1500, 2500 and 3500: a rise to half, a
  // hold, a jump to the top and a fall to 0.
  AddPoints(token, *curve, {{0, 0, kLinear}, {1000, kTop / 2, kStep}, {2000, kTop, kLinear}, {3000, 0, kLinear}});
  AddCurveEvent(token, *arrangement, *track, {curve, 500, 4000, 0});  // plays the source 500 ticks later
  const CurveCache& cache = track->GetFlattenedCurves(token);
  ASSERT_EQ(cache.Count(), 4);
  CurveSegment segment;
  // Negative indexes return before the comparison below, so this start value matches no entry and
  // forces the first segment to be loaded.
  std::int64_t current = -2;
  auto valueAt = [&](std::int64_t x) -> std::uint32_t {
    const std::int64_t index = cache.FindEntry(x);
    if (index < 0) return 0;
    // The last entry has no successor to form a segment with, so its point's value holds from
    // there on.
    if (index == cache.Count() - 1) return cache[index].point->value;
    // Reloading only when the entry changes lets the segment keep its stepping state between
    // neighbouring positions.
    if (index != current) {
      segment.minStep = 256;
      segment.valueStep = 0x200000;
      segment.interpolate = 1;
      segment.SetFromFlattened(&cache[index], &cache[index + 1]);
      current = index;
    }
    return segment.ValueAt(x);
  };
  // The pairs sit on both sides of each boundary: 2499 still gives the held half and 2500 the top.
  // At 1499 the ramp is 999 of 1000 ticks along, just short of half.
  const std::pair<std::int64_t, std::uint32_t> cases[] = {
      {0, 0},           {500, 0},         {1000, kTop / 4}, {1499, static_cast<std::uint32_t>(999ull * kTop / 2 / 1000)},
      {1500, kTop / 2}, {2499, kTop / 2}, {2500, kTop},     {3000, kTop / 2},
      {3499, static_cast<std::uint32_t>(kTop - 999ull * kTop / 1000)}, {3500, 0}, {9000, 0}};
  for (auto [x, value] : cases) EXPECT_EQ(valueAt(x), value) << x;
}

}  // namespace
