/*
 * Checks freehand drawing, thinning and erasing on a curve. An action is performed first and then
 * fed positions one at a time, as a drag would do, so the curve changes while the action already
 * stands in the history. Undo and redo are therefore expected to cover the whole stroke, not its
 * single steps.
 */
#include <gtest/gtest.h>

#include "actions/curves/draw_curve_action.h"
#include "actions/curves/event_set_actions.h"
#include "tests/actions/curves/curve_fixture.h"

using namespace tarvik_test;

namespace {

class CurvePenTest : public CurveTest {
 protected:
  // Performs an empty drawing action, then feeds it the steps in the given order; an empty list
  // gives a pen that the test drives itself.
  DrawCurveAction* Stroke(std::initializer_list<std::pair<std::int64_t, std::uint32_t>> steps, std::uint8_t shape) {
    auto* pen = Do(std::make_unique<DrawCurveAction>());
    for (auto [x, value] : steps) pen->DrawPoint(token, *curve, x, value, shape);
    return pen;
  }
};

TEST_F(CurvePenTest, AStrokeReplacesTheTouchedPointsAsOneUndoStep) {
  PointEvent* inside = Point(150, 1);
  PointEvent* outside = Point(300, 2);
  auto* pen = Do(std::make_unique<DrawCurveAction>());
  for (std::int64_t x = 100; x <= 200; x += 10) pen->DrawPoint(token, *curve, x, static_cast<std::uint32_t>(x), 0);
  // Eleven drawn positions from 100 to 200, then the untouched point at 300. The old point at 150
  // gives way to the one the stroke draws there.
  std::vector<std::int64_t> expected;
  for (std::int64_t x = 100; x <= 200; x += 10) expected.push_back(x);
  expected.push_back(300);
  EXPECT_EQ(Positions(), expected);
  EXPECT_EQ(pen->Touched().start, 100);
  // The touched range is half open: the last drawn position is 200, so its end is 201.
  EXPECT_EQ(pen->Touched().end, 201);
  const std::vector<Event*> drawn = CurveEvents();

  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(CurveEvents(), (std::vector<Event*>{inside, outside}));
  ASSERT_TRUE(RedoCurve());
  EXPECT_EQ(CurveEvents(), drawn);  // the same records back
}

TEST_F(CurvePenTest, MovingBackDeletesTheStrokesOwnPoints) {
  auto* pen = Stroke({}, 0);
  for (std::int64_t x = 100; x <= 200; x += 10) pen->DrawPoint(token, *curve, x, 5, 0);
  // Going back from 200 to 120 removes the points between them, 130 to 190, and replaces the one
  // at 120; the point at 200 stays.
  pen->DrawPoint(token, *curve, 120, 9, 0);
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{100, 110, 120, 200}));
  pen->DrawPoint(token, *curve, 120, 11, 0);  // the same position again: the second value
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{100, 110, 120, 200}));
  EXPECT_EQ(Values()[2], 11u);
}

TEST_F(CurvePenTest, ThinningDropsPointsThatDoNotChangeTheCurve) {
  struct Case {
    const char* name;
    std::uint8_t shape;
    std::vector<std::uint32_t> before;  // a step point before the stroke, or none
    std::vector<std::int64_t> kept;
  };
  // A step shape holds 5 until the change at 30, so 10 and 20 go. A linear shape needs 20 as the
  // start of the ramp to 7, so 10 alone goes. With a step point of value 5 already at -100, the
  // point at 0 is redundant too.
  const Case cases[] = {
      {"step", 0, {}, {0, 30}},
      {"linear", 1, {}, {0, 20, 30}},
      {"step after an equal step point", 0, {5}, {-100, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCurve();
    for (std::uint32_t v : c.before) Point(-100, v, 0);
    auto* pen = Stroke({{0, 5}, {10, 5}, {20, 5}, {30, 7}}, c.shape);
    pen->ThinPoints(token, *curve);
    EXPECT_EQ(Positions(), c.kept);
  }
}

TEST_F(CurvePenTest, TheEraserTakesTheRangeItTouched) {
  for (std::int64_t x : {250, 300, 400, 500, 501, 600}) Point(x, static_cast<std::uint32_t>(x));
  auto* eraser = Do(std::make_unique<RemoveEventSetAction>());
  // The range grows to the lowest and highest position passed, 300 and 500, in whatever order they
  // come; the later 400 and 350 add nothing. The points at 250 and 501 lie just outside it.
  for (std::int64_t x : {500, 450, 300, 400, 350}) eraser->EraseTo(token, *curve, x);
  EXPECT_EQ(eraser->ErasedStart(), 300);
  EXPECT_EQ(eraser->ErasedEnd(), 501);
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{250, 501, 600}));
  ASSERT_TRUE(UndoCurve());
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{250, 300, 400, 500, 501, 600}));
  ASSERT_TRUE(RedoCurve());
  EXPECT_EQ(Positions(), (std::vector<std::int64_t>{250, 501, 600}));
}

}  // namespace
