// The curve commands on a curve sequence: the ranges they find from the
// selected points, the points they make on the grid and the one undo step
// each records.
#include "editor/makers/curve_transforms.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "model/timeline/grid.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::ModelTest;
using tarvik_test::Owned;

// Builds a curve from a short table of points, runs one command on it and reads the points back in
// the same form, along with the number of undo steps. Filling the curve records no step, so the
// history holds just what the command did. Some commands work on runs of selected points, others
// on the sequence's selection range. Positions are in ticks, 65536 to a whole note.
constexpr std::uint8_t kBar = 0, kLine = 1, kSpline = 2;
constexpr std::uint32_t kHalf = 0x40000000;

struct CurvePoint {
  std::int64_t position;
  std::uint32_t value;
  std::uint8_t shape;
  bool selected;
};

class CurveTransformsTest : public ModelTest {
 protected:
  CurveTransformsTest() {
    curve->SetKind(SequenceKind::Curve);
    // Four whole notes long, which leaves room after the last point of each test.
    curve->SetEndPosition(token, 65536 * 4);
  }

  // Inserts the points in the order given and selects each after it is in the sequence. Only
  // spline points get handles, 4096 ticks on both sides; the others have none.
  void Add(const std::vector<CurvePoint>& points) {
    EventEditScope scope(token, *curve);
    scope.Begin();
    for (const CurvePoint& p : points) {
      auto* e = CreateEventOf<PointEvent>();
      e->position = p.position;
      e->value = p.value;
      e->flags = p.shape;
      e->handleAngle = 0.0f;
      e->outHandle = p.shape == kSpline ? 4096 : 0;
      e->inHandle = p.shape == kSpline ? 4096 : 0;
      scope.Insert(e, nullptr);
      if (p.selected) scope.SetSelected(e, true);
    }
    scope.Commit();
  }

  std::vector<CurvePoint> Points() const {
    std::vector<CurvePoint> points;
    for (Event* e = curve->FirstEvent(); e != nullptr; e = curve->NextEvent(e)) {
      // The cast holds because Add puts nothing but point events into the curve.
      const auto* p = static_cast<const PointEvent*>(e);
      // The shape is in the two lowest bits of the flags; the mask drops whatever else is set
      // there.
      points.push_back({p->position, p->value, static_cast<std::uint8_t>(p->flags & 3), p->IsSelected()});
    }
    return points;
  }

  int Steps() { return curve->History().Count(); }

  Owned<Sequence> curve{new Sequence(token)};
};

TEST(GridSteps, CodesGiveWholeNoteDivisionsPlainTripletAndDotted) {
  // In these codes the low digit halves the whole note and the high digit picks plain, triplet or
  // dotted. For 0x23, 65536 / 8 = 8192, and two thirds of that, rounded down, is 5461; 0x33 takes
  // one and a half times 8192, 12288.
  EXPECT_EQ(GridCodeToLength(0x23), 5461);
  EXPECT_EQ(GridCodeToLength(0x33), 12288);
  EXPECT_EQ(GridCodeToLength(0x12), 16384);
}

TEST_F(CurveTransformsTest, ASplineFitNeedsARunOfTwoSelectedPoints) {
  // The only selected point is a run of one, too short to fit, so not even an empty step may be
  // recorded.
  Add({{0, 0, kLine, true}, {4096, kHalf, kLine, false}});
  TransformToSplineCurve(token, *curve);
  EXPECT_EQ(Steps(), 0);
}

TEST_F(CurveTransformsTest, TwoRunsOfSelectedPointsAreOneStep) {
  // The unselected point at 3000 parts the selection into two runs of three, and both must end up
  // in the same step.
  Add({{0, 0, kLine, true},
       {1000, kHalf, kLine, true},
       {2000, 0, kLine, true},
       {3000, kHalf, kLine, false},
       {4000, 0, kLine, true},
       {5000, kHalf, kLine, true},
       {6000, 0, kLine, true}});
  TransformToSplineCurve(token, *curve);
  ASSERT_EQ(Steps(), 1);
  EXPECT_EQ(curve->History().Last()->GetName(), L"Transform to spline curve");
}

TEST_F(CurveTransformsTest, SplineToLinesPutsLinePointsAtGridStepsAndUndoesInOneStep) {
  Add({{0, 0, kSpline, true}, {16384, kHalf, kLine, true}});
  const std::vector<CurvePoint> before = Points();
  TransformSplineCurveToLines(token, *curve, 0x14);  // 1/16: 4096 ticks
  ASSERT_EQ(Steps(), 1);
  const std::vector<CurvePoint> after = Points();
  ASSERT_GE(after.size(), 3u);
  // The new points at least a grid step apart, then the kept line point.
  for (std::size_t i = 0; i + 1 < after.size(); ++i) {
    EXPECT_EQ(after[i].shape, kLine) << i;
    // The last gap is left out: the kept end point stays at 16384 however close the last new point
    // comes to it.
    if (i + 2 < after.size()) {
      EXPECT_GE(after[i + 1].position - after[i].position, 4096) << i;
    }
  }
  EXPECT_EQ(after.front().position, 0);
  EXPECT_EQ(after.back().position, 16384);
  curve->History().Undo();
  const std::vector<CurvePoint> undone = Points();
  ASSERT_EQ(undone.size(), before.size());
  EXPECT_EQ(undone[0].shape, kSpline);
}

TEST_F(CurveTransformsTest, GridPointsBeforeTheFirstPointTakeTheDefaultAndFollowTheLine) {
  // No point is selected here; the range from 0 to 16384 decides, and both of its ends get a grid
  // point.
  curve->SetSelectionRange(token, 0, 16384);
  Add({{8192, 0, kLine, false}, {24576, kHalf, kBar, false}});
  TransformToGridAlignedPoints(token, *curve, nullptr, 0x12);  // 1/4: 16384 ticks
  ASSERT_EQ(Steps(), 1);
  const std::vector<CurvePoint> after = Points();
  // 0: before the first point (no track: value 0, a bar); 16384: on the
  // line from 8192 to 24576, half-way to kHalf; the point at 24576 stays.
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].position, 0);
  EXPECT_EQ(after[0].shape, kBar);
  EXPECT_EQ(after[0].value, 0u);
  EXPECT_EQ(after[1].position, 16384);
  EXPECT_EQ(after[1].shape, kLine);
  // 16384 lies (16384 - 8192) / (24576 - 8192) = 0.5 of the way along the line, so the value is
  // about half of kHalf. The tolerance leaves room for rounding.
  EXPECT_NEAR(static_cast<double>(after[1].value), kHalf / 2.0, kHalf / 64.0);
  EXPECT_EQ(after[2].position, 24576);
}

}  // namespace
