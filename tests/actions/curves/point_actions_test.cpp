/*
 * Exercises the actions that move, mirror, reshape and copy the points of a curve. Most are built
 * from the curve's selected events and take effect when performed. The single-point drag and the
 * spline edit are given one point instead and are steered through further calls after being
 * performed. Every test also undoes its changes and checks that positions, values, handles or list
 * order return.
 */
#include <gtest/gtest.h>

#include "actions/curves/event_set_actions.h"
#include "actions/curves/mirror_point_actions.h"
#include "actions/curves/move_point_event_action.h"
#include "actions/curves/move_point_events_action.h"
#include "actions/curves/point_shape_actions.h"
#include "tests/actions/curves/curve_fixture.h"

using namespace tarvik_test;

namespace {

using PointActionTest = CurveTest;

TEST_F(PointActionTest, MoveToStopsAtTheNeighboursAndTheTimeRange) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> neighbours;  // positions of the points around the dragged one
    std::int64_t start;                    // the dragged point's own position
    std::int64_t x;
    bool ticks;
    std::int64_t expected;
  };
  // The limits lie one position inside the neighbours: between 100 and 200 a drag is held to 101
  // to 199. With neighbours at 100 and 101 that range, 101 to 100, is empty and the lower limit
  // wins, giving 101. With no neighbour on a side, the time range sets the limit: 0 below, and
  // above a maximum that differs between ticks and samples.
  const Case cases[] = {
      {"onto the previous point", {100, 200}, 150, 100, true, 101},
      {"before the previous point", {100, 200}, 150, 20, true, 101},
      {"past the next point", {100, 200}, 150, 260, true, 199},
      {"between", {100, 200}, 150, 170, true, 170},
      {"neighbours one apart", {100, 101}, 100, 300, true, 101},
      {"no neighbour, negative", {}, 50, -40, true, 0},
      {"no next point, ticks", {0}, 50, 0x7FFFFFFFFFFF, true, 6553468928},
      {"no next point, samples", {0}, 50, 0x7FFFFFFFFFFF, false, 4147200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    curve->SetTickBased(token, c.ticks);
    // The neighbours go in first, so that a dragged point starting on a neighbour's position, as
    // in the one-apart case, stands behind it.
    for (std::int64_t n : c.neighbours) Point(n, 7);
    PointEvent* dragged = Point(c.start, 1);
    auto* move = Do(std::make_unique<MovePointEventAction>(*dragged));
    move->MoveTo(token, *curve, c.x, 99);
    EXPECT_EQ(dragged->position, c.expected);
    EXPECT_EQ(dragged->value, 99u);
    move->MoveTo(token, *curve, c.x + 1, 98);  // a later drag step; still one undo step
    ASSERT_TRUE(UndoCurve());
    EXPECT_EQ(dragged->position, c.start);
    EXPECT_EQ(dragged->value, 1u);
    // The move was built on the dragged point, which ClearCurve deletes, so the history is emptied
    // before the events are.
    curve->History().Clear();
    ClearCurve();
  }
}

TEST_F(PointActionTest, AnUnchangedTargetKeepsTheOrderAlsoThroughUndo) {
  PointEvent* a = Point(10, 1);
  auto* b = CreateEventOf<MarkerEvent>();  // not a point: no neighbour for the drag
  b->position = 10;
  {
    EventEditScope scope(token, *curve);
    scope.Begin();
    // Places the marker behind the point, which sets up the order that both the unchanged move and
    // its undo must keep.
    scope.Insert(b, a);
    scope.Commit();
  }
  auto* move = Do(std::make_unique<MovePointEventAction>(*a));
  move->MoveTo(token, *curve, 10, 1);
  EXPECT_EQ(CurveEvents(), (std::vector<Event*>{a, b}));
  ASSERT_TRUE(UndoCurve());  // re-inserted where it stands, before the marker of equal position
  EXPECT_EQ(CurveEvents(), (std::vector<Event*>{a, b}));
}

TEST_F(PointActionTest, SplineEditWritesTheTargetHandles) {
  PointEvent* p = Spline(0, 5, 0.5f, 10, 20);
  auto* edit = Do(std::make_unique<EditSplinePointEventAction>(*p));
  // The target is changed after the action was performed, so DoRedo has to be called by hand to
  // bring it to the point. The history's own redo later writes the same target again.
  edit->Target().handleAngle = -0.25f;
  edit->Target().outHandle = 30;
  edit->Target().inHandle = 40;
  edit->DoRedo(token, *curve);
  EXPECT_EQ(p->handleAngle, -0.25f);
  EXPECT_EQ(p->outHandle, 30u);
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(p->handleAngle, 0.5f);
  EXPECT_EQ(p->outHandle, 10u);
  EXPECT_EQ(p->inHandle, 20u);
  ASSERT_TRUE(RedoCurve());
  EXPECT_EQ(p->inHandle, 40u);
}

TEST_F(PointActionTest, InvertAndReverseTwiceAreTheIdentity) {
  PointEvent* a = Point(0, 0, 0, true);
  PointEvent* b = Spline(100, 0x20000000, 0.75f, 11, 22, true);
  PointEvent* c = Point(400, 0x80000000, 1, true);
  Do(std::make_unique<InvertPointEventsAction>(token, *curve));
  // Values are mirrored within 0 to 0x80000000, so 0x20000000 becomes 0x80000000 - 0x20000000 =
  // 0x60000000, and a rising handle angle becomes a falling one.
  EXPECT_EQ(Values(), (std::vector<std::uint32_t>{0x80000000, 0x60000000, 0}));
  EXPECT_EQ(b->handleAngle, -0.75f);
  Do(std::make_unique<InvertPointEventsAction>(token, *curve));
  EXPECT_EQ(Values(), (std::vector<std::uint32_t>{0, 0x20000000, 0x80000000}));
  EXPECT_EQ(b->handleAngle, 0.75f);

  Do(std::make_unique<ReversePointEventsAction>(token, *curve));
  EXPECT_EQ(CurveEvents(), (std::vector<Event*>{c, b, a}));
  // Positions are mirrored within 0 to 400, so the point at 100 goes to 0 + 400 - 100 = 300 while
  // the outer two trade places. As time now runs the other way, the incoming and outgoing handles
  // swap and the angle changes sign.
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 300, 400}));
  EXPECT_EQ(b->outHandle, 22u);
  EXPECT_EQ(b->inHandle, 11u);
  EXPECT_EQ(b->handleAngle, -0.75f);
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(CurveEvents(), (std::vector<Event*>{a, b, c}));
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{0, 100, 400}));
  EXPECT_EQ(b->outHandle, 11u);
  EXPECT_EQ(b->handleAngle, 0.75f);
}

TEST_F(PointActionTest, ShapeChangesRecordOnlyWhatTheyChange) {
  PointEvent* spline = Spline(0, 1, 0.5f, 10, 20, true);
  PointEvent* linear = Point(10, 1, 1, true);
  PointEvent* unselected = Spline(20, 1, 0.5f, 10, 20);
  // One record is expected: the linear point already has shape 1 and the last point is not
  // selected.
  auto* convert = Do(std::make_unique<ConvertPointEventTypeAction>(token, *curve, 1));
  EXPECT_EQ(convert->Records().size(), 1u);
  EXPECT_EQ(spline->flags & 3, 1);
  EXPECT_EQ(spline->handleAngle, 0.0f);
  EXPECT_EQ(spline->outHandle + spline->inHandle, 0u);
  EXPECT_TRUE(spline->IsSelected());
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(spline->flags & 3, 2);
  EXPECT_EQ(spline->handleAngle, 0.5f);
  EXPECT_EQ(spline->outHandle, 10u);
  EXPECT_EQ(spline->inHandle, 20u);

  // The undo above brought back the spline shape and both handles, so the resets start from
  // lengths 10 and 20.
  Do(std::make_unique<ResetSplineBackwardTangentAction>(token, *curve));
  EXPECT_EQ(spline->inHandle, 0u);
  EXPECT_EQ(spline->outHandle, 10u);
  EXPECT_EQ(unselected->inHandle, 20u);
  Do(std::make_unique<ResetSplineForwardTangentAction>(token, *curve));
  EXPECT_EQ(spline->outHandle, 0u);
  // Both lengths are 0 by now, yet the angle stays: each reset clears the length of one handle and
  // nothing else.
  EXPECT_EQ(spline->handleAngle, 0.5f);
  // One undo for each of the two resets.
  ASSERT_TRUE(UndoCurve());
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(spline->outHandle, 10u);
  EXPECT_EQ(spline->inHandle, 20u);
  EXPECT_EQ(linear->flags & 3, 1);
}

TEST_F(PointActionTest, CopiesGetFreshBundlesAndMoveInTimeAndValue) {
  PointEvent* a = Point(0, 100, 0, true);
  PointEvent* b = Point(10, 200, 0, true);
  PointEvent* lone = Point(20, 300, 0, true);
  a->bundle = b->bundle = 1;
  lone->bundle = 2;
  // The copies are shifted by 1000 in time and -50 in value, so the copy of the first point lands
  // at 1000 with value 100 - 50 = 50.
  Do(std::make_unique<AddEventSetAction>(token, *curve, 1000, -50));
  ASSERT_EQ(curve->GetEventCount(), 6);
  // The copies at 1000, 1010 and 1020 come after the originals, so they take indexes 3 to 5.
  const std::vector<Event*> events = CurveEvents();
  auto* copyA = static_cast<PointEvent*>(events[3]);
  EXPECT_EQ(copyA->position, 1000);
  EXPECT_EQ(copyA->value, 50u);
  // The copies of the two bundled points share a bundle again, but a new one, different from those
  // in use, so that they do not join the originals.
  EXPECT_EQ(events[4]->bundle, copyA->bundle);
  EXPECT_NE(copyA->bundle, 0);
  EXPECT_NE(copyA->bundle, 1);
  EXPECT_NE(copyA->bundle, 2);
  // The third point was the sole member of its bundle among the copied events, so its copy belongs
  // to none.
  EXPECT_EQ(events[5]->bundle, 0);
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(CurveEvents(), (std::vector<Event*>{a, b, lone}));
  ASSERT_TRUE(RedoCurve());
  EXPECT_EQ(curve->GetEventCount(), 6);
}

TEST_F(PointActionTest, MovingANoteAndAPointChangesOnlyThePointsValue) {
  PointEvent* p = Point(100, 1000, 0, true);
  auto* n = CreateEventOf<NoteEvent>();
  n->position = 50;
  n->length = 10;
  n->velocity = 90;
  n->flags = event_flags::kSelected;
  {
    EventEditScope scope(token, *curve);
    scope.Begin();
    scope.Insert(n, nullptr);
    scope.Commit();
  }
  // The time offset of 25 applies to both events, the value offset to the point alone: 1000 - 1000
  // = 0, while the note's velocity stays at 90.
  Do(std::make_unique<MovePointEventsAction>(token, *curve, 25, -1000));
  EXPECT_EQ(n->position, 75);
  EXPECT_EQ(p->position, 125);
  EXPECT_EQ(p->value, 0u);
  EXPECT_EQ(n->velocity, 90);
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(n->position, 50);
  EXPECT_EQ(p->position, 100);
  EXPECT_EQ(p->value, 1000u);
}

}  // namespace
