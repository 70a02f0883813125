// The Curve pane on a real curve sequence edited through a level track:
// the draw mode, the scale it shows, pen strokes in the three modes, the
// take-back of a right press, clicks on points and a one-row pane.
#include <gtest/gtest.h>

#include <string>

#include "tests/regions/curve/curve_pane_fixture.h"
#include "tests/regions/pane_menu_items.h"

namespace {

using tarvik_test::CurvePaneTest;

// Drives the pane through its commands, buttons, menu, keys and mouse, then compares the curve's
// points, the selection and the undo history with what was expected. Points are added before Show,
// which opens the pane with a given number of rows; with 101 rows a row is one percent of full
// scale, row 0 on top. The step count is noted after that setup, so that it measures the gesture
// alone. Changes that reach the view through queued signals are read after the queue has been
// delivered.
TEST_F(CurvePaneTest, TheDrawModeStaysWithinItsThreeModesAndReachesTheDescriptor) {
  Show(100);
  struct Case {
    int asked;
    CurveDrawMode mode;
  } cases[] = {{0, CurveDrawMode::kBar}, {2, CurveDrawMode::kSpline}, {7, CurveDrawMode::kSpline},
               {-3, CurveDrawMode::kBar}, {1, CurveDrawMode::kLine}};
  for (const Case& c : cases) {
    // Numbers outside 0 to 2 are clamped to the nearest mode, so 7 gives the spline and -3 the
    // bar.
    Pane().SetDrawMode(c.asked);
    EXPECT_EQ(Pane().DrawMode(), c.mode) << c.asked;
    EXPECT_EQ(Settings().lastEditMode, c.mode) << c.asked;
    // The three buttons stand in the order of the modes, so the highlighted index equals the
    // mode's number and the other two must be off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pane().Buttons().Button(i).IsHighlighted(), i == int(c.mode)) << c.asked;
  }
  EXPECT_TRUE(Pane().HandleCommand(CurveRegion::kSplineCommand));
  EXPECT_EQ(Pane().DrawMode(), CurveDrawMode::kSpline);
  // The number after the spline's command is not one of the pane's, so it must report it as not
  // handled.
  EXPECT_FALSE(Pane().HandleCommand(CurveRegion::kSplineCommand + 1));
  WidgetEvent click;
  click.code = kEventControlClicked;
  // A click notice carries the address of the clicked control, by which the receiver can tell the
  // buttons apart.
  click.data1 = reinterpret_cast<std::uintptr_t>(&Pane().Buttons().Button(0));
  Pane().Buttons().Button(0).SendEvent(click);
  EXPECT_EQ(Pane().DrawMode(), CurveDrawMode::kBar);
}

TEST_F(CurvePaneTest, TheMenuListsTheDrawModesWithToolMenusAndChecksTheCurrentOne) {
  Show(100);
  const auto ownItems = [&](bool toolMenus) { return tarvik_test::OwnMenuItems(Pane(), toolMenus); };
  EXPECT_EQ(ownItems(false), L"");
  Pane().SetDrawMode(2);
  const std::wstring items = ownItems(true);
  for (const wchar_t* item : {L"33283", L"33284", L"33285"}) EXPECT_NE(items.find(item), std::wstring::npos) << items;
  EXPECT_NE(items.find(L"check 33285"), std::wstring::npos) << items;
  EXPECT_EQ(items.find(L"check 33283"), std::wstring::npos) << items;
  EXPECT_EQ(items.find(L"check 33284"), std::wstring::npos) << items;
  // Puts empty services in place, so that nothing set for the menu lasts into the next test.
  SetToolbarServices({});
}

TEST_F(CurvePaneTest, TheScaleFollowsTheTracksParameterAndIsEmptyWithoutOne) {
  Show(100);
  // Six labels from 0 down to -Inf are what a level parameter gets at 100 rows; the first entry
  // belongs to the top row.
  EXPECT_EQ(Pane().Scale().labels.front(), L"0");
  EXPECT_EQ(Pane().Scale().labels.back(), L"-Inf");
  EXPECT_EQ(Pane().Scale().Count(), 6);
}

TEST_F(CurvePaneTest, ACurveEditedWithoutItsTrackHasNoScale) {
  // The second argument leaves the track out, and without it there is no parameter to take a scale
  // from.
  Show(100, false);
  EXPECT_EQ(Pane().Scale().Count(), 0);
}

// Select All and Delete after an undone stroke: the history frees the
// stroke's points before the batches reach the pane, which must read none
// of them (the host build poisons freed event records).
TEST_F(CurvePaneTest, SelectAllAndDeleteAfterAnUndoneStrokeReadNoFreedPoint) {
  AddPoint(7, 0x10000000);  // beyond the stroke: the undo ends with a stroke point's removal
  Show(101);
  Stroke(1, 5, 50);
  ASSERT_TRUE(curve->History().Undo());
  EXPECT_TRUE(view.ExecuteCommand(33171));  // Select All
  // One entry means that the undo removed every stroke point and that Select All reached the
  // remaining one.
  EXPECT_EQ(Selection(), std::vector<bool>{true});
  EXPECT_TRUE(view.ExecuteCommand(33207));  // Delete
  EXPECT_TRUE(Points().empty());
}

TEST_F(CurvePaneTest, ALineStrokeIsOneUndoStepThatALevelRunThinsToItsEnds) {
  // This point lies inside the stroke's range from beat 1 to beat 5 and has another value, so it
  // would show up in the loop below if the stroke left it in place.
  AddPoint(3, 0x10000000);
  Show(101);
  const std::int32_t before = Steps();
  Stroke(1, 5, 50);  // row 50 of 101: half of full scale
  EXPECT_EQ(Steps(), before + 1);
  const auto points = Points();
  ASSERT_GE(points.size(), 2u);
  for (const PointEvent* point : points) {
    EXPECT_EQ(point->value, 0x40000000u);
    // Within the stroke's columns (a column is a hundredth of a beat).
    EXPECT_GE(point->position, 1 * kBeat - kBeat / 100);
    EXPECT_LE(point->position, 5 * kBeat + kBeat / 100);
  }
  EXPECT_LE(points.size(), 3u) << "a level run keeps few points";
  ASSERT_TRUE(curve->History().Undo());
  ASSERT_EQ(Points().size(), 1u) << "the point the stroke replaced is back";
  EXPECT_EQ(Points().front()->value, 0x10000000u);
}

TEST_F(CurvePaneTest, ASplineStrokeEndsAsASplineCurveStep) {
  Show(101);
  Pane().SetDrawMode(2);
  const std::int32_t before = Steps();
  view.SetTool(3);
  Press(X(1), 90);
  // Twenty moves of 0.2 beats and four rows lead from beat 1, row 90 to beat 5, row 10, a steady
  // rise that ends where the release is.
  for (int i = 1; i <= 20; ++i) Move(X(1 + 0.2 * i), 90 - 4 * i);
  Release(X(5), 10);
  EXPECT_EQ(Steps(), before + 2) << "the stroke, then its transformation";
  bool spline = false;
  // The low two bits of the flags hold the point's shape; one spline point is enough to show that
  // the transformation ran.
  for (const PointEvent* point : Points()) spline = spline || (point->flags & 3) == CurvePainter::kSplineShape;
  EXPECT_TRUE(spline);
}

TEST_F(CurvePaneTest, ARightPressDuringAStrokeRemovesTheWholeStroke) {
  AddPoint(6, 0x20000000);
  Show(101);
  view.SetTool(3);
  Press(X(1), 20);
  Move(X(2), 30);
  Move(X(3), 40);
  // The stroke puts its points into the sequence while the button is still down, so the right
  // press has something to take back.
  ASSERT_GT(Points().size(), 1u);
  RightPress(X(3), 40);
  ASSERT_EQ(Points().size(), 1u);
  EXPECT_EQ(Points().front()->value, 0x20000000u);
  EXPECT_FALSE(Pane().IsDragging());
}

TEST_F(CurvePaneTest, AClickSelectsAPointAloneAndTheEraserDeletesIt) {
  PointEvent* first = AddPoint(2, 0x40000000);
  PointEvent* second = AddPoint(4, 0x40000000);
  Show(101);
  view.SetTool(1);
  const int row = 50;
  Press(X(2), row);
  Release(X(2), row);
  EXPECT_TRUE(first->IsSelected());
  EXPECT_FALSE(second->IsSelected());
  // Ctrl adds the clicked point to the selection; the plain press before it selected its point
  // alone.
  Press(X(4), row, kEventCtrl);
  Release(X(4), row);
  EXPECT_TRUE(first->IsSelected());
  EXPECT_TRUE(second->IsSelected());
  view.SetTool(4);
  Press(X(4), row);
  Release(X(4), row);
  ASSERT_EQ(Points().size(), 1u);
  // Both points were selected, yet the eraser took the one under the mouse and not the whole
  // selection.
  EXPECT_EQ(Points().front(), first);
}

TEST_F(CurvePaneTest, PlusAndMinusStepTheSelectedPointAndFivePressesAreOneUndoStep) {
  PointEvent* point = AddPoint(2, 0x40000000);
  AddPoint(4, 0x40000000);
  Show(101);
  view.SetTool(1);
  Press(X(2), 50);
  Release(X(2), 50);
  ASSERT_TRUE(point->IsSelected());
  const std::int32_t before = Steps();
  constexpr int kPlus = 0xBB, kMinus = 0xBD;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Pane().OnKey(kPlus, 0));
  // Five steps of 0x4000000 make 0x14000000, so the value is 0x54000000.
  EXPECT_EQ(point->value, 0x40000000u + 5 * 0x4000000u);
  EXPECT_EQ(Steps(), before + 1);
  // Up to full scale and no further.
  for (int i = 0; i < 20; ++i) Pane().OnKey(kPlus, 0);
  // From 0x54000000 to the top are 11 steps; the other nine of the 20 presses leave the value at
  // full scale.
  EXPECT_EQ(point->value, 0x80000000u);
  Pane().OnKey(kMinus, 0);
  EXPECT_EQ(point->value, 0x80000000u - 0x4000000u);
  // The presses up to the limit and the one back down still belong to the first press's step, so
  // one undo restores the starting value.
  EXPECT_EQ(Steps(), before + 1);
  ASSERT_TRUE(curve->History().Undo());
  EXPECT_EQ(point->value, 0x40000000u);
  // With two points selected the key steps both in a step of its own.
  Press(X(4), 50, kEventCtrl);
  Release(X(4), 50);
  Pane().OnKey(kPlus, 0);
  // The undo returned this point to half of full scale, so a single press brings both points to
  // 0x44000000.
  EXPECT_EQ(point->value, 0x40000000u + 0x4000000u);
  EXPECT_EQ(Points().back()->value, 0x40000000u + 0x4000000u);
}

TEST_F(CurvePaneTest, LeftAndRightWalkThePointsAndScrollTheLastIntoView) {
  // The last point is placed near the end of the eight-beat view on purpose, so that selecting it
  // has to scroll.
  const std::vector<PointEvent*> points = {AddPoint(1, 0x10000000), AddPoint(3, 0x20000000),
                                           AddPoint(7.9, 0x30000000)};
  Show(101);
  constexpr int kLeft = 0x25, kRight = 0x27;
  const auto selected = [&] {
    std::vector<bool> on;
    for (const PointEvent* point : points) on.push_back(point->IsSelected());
    return on;
  };
  EXPECT_TRUE(Pane().OnKey(kRight, 0));
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, false})) << "no selection: the first point";
  Pane().OnKey(kLeft, 0);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, false})) << "the first stays";
  Pane().OnKey(kRight, 0);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(view.GetVisibleStart(), 0) << "a point well inside the view scrolls nothing";
  Pane().OnKey(kRight, 0);
  // The press before this one reached the third point; this one finds no further point and must
  // not wrap round or clear the selection.
  Pane().OnKey(kRight, 0);
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, true})) << "the last stays";
  // The scroll is read after the queue is delivered. In beats the view then starts at 7.9 + 1.6 -
  // 8 = 1.5 and ends at 9.5, a fifth of its length past the point.
  SignalQueue::DeliverPending();
  // 7.9 beats lies in the view's last fifth: it comes to a fifth from the end.
  EXPECT_EQ(view.GetVisibleStart(), std::int64_t(7.9 * kBeat) + 8 * kBeat / 5 - 8 * kBeat);
}

TEST_F(CurvePaneTest, APaneOfOneRowEditsNothing) {
  AddPoint(2, 0x40000000);
  // With a single row the mouse position cannot tell one value from another, so neither the stroke
  // nor the eraser may change the curve.
  Show(1);
  const std::int32_t before = Steps();
  Stroke(1, 3, 0);
  view.SetTool(4);
  Press(X(2), 0);
  Release(X(2), 0);
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(Points().size(), 1u);
}

}  // namespace
