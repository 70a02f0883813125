/*
 * Exercises an editor view without a window: its visible time range, the mapping between an
 * object's time, the view's time and columns, and the tools, zooming and grid that build on them.
 * The fixture gives an arrangement of eight whole notes of 65536 ticks and a view 650 pixels wide.
 * A test that depends on the range first gives the view an object, because without one the range
 * is held to 0 to 1. Where columns matter, ApplyProfile comes before the range is set, and the
 * expected numbers follow from length divided by width.
 */
#include "editor/view/editor_view.h"

#include <gtest/gtest.h>

#include "editor/view/modifier_tool.h"
#include "gui/skin/cursor_table.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::ModelTest;
using tarvik_test::Owned;
using tarvik_test::SignalProbe;

class EditorViewTest : public ModelTest {
 protected:
  EditorViewTest() {
    arrangement->SetEndPosition(token, 65536 * 8);
    view.SetSize(650, 300);
  }

  // A sequence event at 1000 of the arrangement, 200 into its source.
  SourceEvent* AddNestedEvent(double stretch) {
    // The event starts at 1000 and plays the sequence from 200 on, so those two times coincide at
    // any stretch. A stretch other than 1 also needs its flag, and the insertion has to lie
    // between Begin and Commit.
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(1000, 5000, 200, stretch, inner.get(), nullptr);
    if (stretch != 1.0) e->flags |= event_flags::kStretched;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }

  Owned<Arrangement> arrangement{new Arrangement(token)};
  Owned<Sequence> inner{new Sequence(token)};
  // Declared last and so destroyed first, while the arrangement and the sequence it may be showing
  // still exist.
  EditorView view{false};
};

// View time is 1000 + (t - 200) * stretch. At stretch 2 the inner time 700 becomes 2000, and inner
// time 0 becomes 600, which lies before the event's start.
TEST_F(EditorViewTest, ANestedObjectMapsThroughTheEventsOffsetAndStretch) {
  for (const double stretch : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(stretch);
    SourceEvent* event = AddNestedEvent(stretch);
    view.SetEditedObject(token, arrangement.get(), event);
    ASSERT_EQ(view.GetEditedObject(token), inner.get());
    ASSERT_TRUE(view.IsNested());
    // The distances from 200 are even, so halving them loses nothing and the way back gives
    // exactly t.
    for (const std::int64_t t : {0, 200, 700, 4000}) {
      const auto expected = 1000 + static_cast<std::int64_t>((t - 200) * stretch);
      EXPECT_EQ(view.ToViewTime(token, t), expected) << t;
      EXPECT_EQ(view.FromViewTime(token, expected), t) << t;
      EXPECT_EQ(view.ObjectTimeToX(token, t), view.TimeToX(expected)) << t;
    }
    // The range cannot start before the inner object's position 0.
    EXPECT_TRUE(view.SetTimeRange(0, 1000));
    // The range is moved, not cut: at stretch 2 it starts at 600 and still has its length of 1000,
    // ending at 1600.
    EXPECT_EQ(view.GetVisibleStart(), view.ToViewTime(token, 0));
    EXPECT_EQ(view.GetVisibleLength(), 1000);
    // The range in the object's own time must cover the whole visible range, so its ends are
    // tested as bounds and may lie further out.
    EXPECT_LE(view.GetObjectVisibleStart(), 0);
    EXPECT_GE(view.ToViewTime(token, view.GetObjectVisibleEnd()), view.GetVisibleEnd());
    // The event stays in the arrangement for the next round, but the view lets go of it and starts
    // unnested again.
    view.SetEditedObject(token, nullptr, nullptr);
    EXPECT_FALSE(view.IsNested());
  }
}

TEST_F(EditorViewTest, TheRangeKeepsToTheTimeLimits) {
  EXPECT_EQ(view.GetVisibleLength(), 0);  // nothing edited
  view.SetTimeRange(500, 900);
  EXPECT_EQ(view.GetVisibleStart(), 0);
  EXPECT_EQ(view.GetVisibleEnd(), 1);

  view.SetObject(token, arrangement.get());
  EXPECT_EQ(view.GetVisibleEnd(), 65536 * 8);  // the whole arrangement
  // Both ends lie past the limit. The start stops one short of it so that a length of 1 remains.
  EXPECT_TRUE(view.SetTimeRange(kTickTimeLimit + 5, kTickTimeLimit + 50));
  EXPECT_EQ(view.GetVisibleStart(), kTickTimeLimit - 1);
  EXPECT_EQ(view.GetVisibleEnd(), kTickTimeLimit);
  // The result tells whether the range changed. This request is bounded to the range already set,
  // hence false.
  EXPECT_FALSE(view.SetTimeRange(kTickTimeLimit - 1, kTickTimeLimit + 1));
  // An empty range is widened to one unit.
  EXPECT_TRUE(view.SetTimeRange(777, 777));
  EXPECT_EQ(view.GetVisibleLength(), 1);

  // The object is taken away and given back after the change of time base, and the end is then
  // held to the sample limit.
  arrangement->SetTickBased(token, false);
  view.SetObject(token, nullptr);
  view.SetObject(token, arrangement.get());
  view.SetTimeRange(0, kTickTimeLimit);
  EXPECT_EQ(view.GetVisibleEnd(), kSampleTimeLimit);
}

TEST_F(EditorViewTest, TheLiveSnapshotFollowsTheRange) {
  view.SetObject(token, arrangement.get());
  ASSERT_EQ(arrangement->Snapshots().count, 0);
  // Setting the range must not create an entry: both the count and the unused first slot stay as
  // they were.
  view.SetTimeRange(100, 900);  // a table without entries stays empty
  EXPECT_EQ(arrangement->Snapshots().count, 0);
  EXPECT_EQ(arrangement->Snapshots().entries[0], ZoomSnapshot{});

  // Entry 0 is the live view, whose first and second hold the start and the length of the range.
  arrangement->InsertSnapshot(0);
  ZoomSnapshot live = arrangement->Snapshots().entries[0];
  live.third = 40;
  live.fourth = 120;
  arrangement->SetSnapshot(0, live);
  // The setup above may have marked the arrangement, so the mark is cleared and the probe
  // connected only now. What they show at the end then comes from the range alone.
  arrangement->MarkModified(token, false);
  SignalProbe changed(arrangement->SnapshotsChanged);
  EXPECT_TRUE(view.SetTimeRange(3000, 7000));
  // A reference, so the checks after the second SetTimeRange read the table as it is then.
  const ZoomSnapshot& entry = arrangement->Snapshots().entries[0];
  EXPECT_EQ(entry.first, 3000);
  // A length, not an end: 7000 - 3000.
  EXPECT_EQ(entry.second, 4000);
  EXPECT_EQ(entry.third, 40);  // the rows are the Tracks pane's business
  EXPECT_EQ(entry.fourth, 120);
  EXPECT_EQ(entry.word, live.word);
  // Start and length as bounded, not as asked.
  view.SetTimeRange(kTickTimeLimit + 5, kTickTimeLimit + 50);
  EXPECT_EQ(entry.first, kTickTimeLimit - 1);
  EXPECT_EQ(entry.second, 1);
  // The live view is no edit of the project.
  EXPECT_EQ(changed.count, 0);
  EXPECT_FALSE(arrangement->IsModified());
}

// Held keys change only the effective tool, and the chosen tool stays 3 throughout. The held state
// is shared by the program, so the last case, with no keys, also clears it for later tests.
TEST_F(EditorViewTest, ModifierToolsReplaceTheToolWhileHeld) {
  view.SetTool(3);
  struct Case {
    std::uint32_t flags;
    int tool;
    int cursor;
  } cases[] = {
      {5, 6, kCursorOpenHand}, {6, 7, kCursorZoomInOut}, {3, 8, kCursorZoomPlusMinus},
      {7, 9, kCursorZoomPlusBar}, {2, 3, kCursorPencil}, {1, 3, kCursorPencil}, {0, 3, kCursorPencil},
  };
  for (const Case& c : cases) {
    UpdateModifierTool(c.flags);
    EXPECT_EQ(view.EffectiveTool(), c.tool) << c.flags;
    EXPECT_EQ(view.GetToolCursor(), c.cursor) << c.flags;
    EXPECT_EQ(view.Tool(), 3);
  }
}

TEST_F(EditorViewTest, TheWheelScrollsWithAltAndZoomsWithCtrlAlt) {
  view.SetObject(token, arrangement.get());
  view.ApplyProfile();  // no profile: the whole width is the time area
  ASSERT_EQ(view.TimeAreaWidth(), 650);
  view.SetTimeRange(80000, 160000);
  // One wheel step scrolls by an eighth of the visible length: 80000 / 8 = 10000, from 80000 back
  // to 70000.
  WidgetEvent alt{kEventWheel, kEventAlt, 0, 0, 0, 1.0};
  EXPECT_TRUE(view.OnWheel(alt));
  EXPECT_EQ(view.GetVisibleStart(), 70000);
  WidgetEvent ctrl{kEventWheel, kEventCtrl, 0, 0, 0, 1.0};
  // Ctrl alone is left unhandled, so the event remains free for another receiver.
  EXPECT_FALSE(view.OnWheel(ctrl));
  const std::int64_t under = view.XToTime(325);
  WidgetEvent zoom{kEventWheel, kEventCtrl | kEventAlt, 325, 0, 0, 1.0};
  EXPECT_TRUE(view.OnWheel(zoom));
  // A zoom step takes an eighth off the length, 80000 to 70000, and keeps the time under the
  // pointer in place. The tolerance is about one column of the old range, 80000 / 650 = 123.
  EXPECT_EQ(view.GetVisibleLength(), 70000);
  EXPECT_NEAR(static_cast<double>(view.XToTime(325)), static_cast<double>(under), 124.0);
}

TEST_F(EditorViewTest, AZoomDragOfTwentyPixelsDoublesTheLength) {
  view.SetObject(token, arrangement.get());
  view.ApplyProfile();
  view.SetTimeRange(65536, 65536 * 3);
  view.SetTool(7);
  // The first call only sets the point that later ones are measured from. Twenty pixels to the
  // right double the length of 131072, twenty to the left of the press halve it.
  view.ZoomByDrag({100, 10});  // the press
  const std::int64_t pressed = view.XToTime(100);
  view.ZoomByDrag({120, 10});
  EXPECT_EQ(view.GetVisibleLength(), 65536 * 4);
  // The time pressed on stays under its column to within one column of the new length, 262144 /
  // 650, and one unit for rounding.
  EXPECT_NEAR(static_cast<double>(view.XToTime(100)), static_cast<double>(pressed), 65536.0 * 4 / 650 + 1);
  view.ZoomByDrag({80, 10});
  EXPECT_EQ(view.GetVisibleLength(), 65536);
}

TEST_F(EditorViewTest, TheTransportMovesTheRangeByStartAndLength) {
  SourceEvent* event = AddNestedEvent(2.0);
  view.SetEditedObject(token, arrangement.get(), event);
  TransportView& transport = view.AsTransportView();
  EXPECT_EQ(transport.EditedObject(), inner.get());
  EXPECT_EQ(transport.ToViewTime(700), 2000);
  EXPECT_EQ(transport.FromViewTime(2000), 700);
  // The transport passes a start and a length where the view takes a start and an end, so 3000 and
  // 500 end at 3500.
  transport.SetTimeRange(3000, 500);
  EXPECT_EQ(view.GetVisibleStart(), 3000);
  EXPECT_EQ(view.GetVisibleEnd(), 3500);
  EXPECT_EQ(transport.VisibleStart(), 3000);
  EXPECT_EQ(transport.VisibleLength(), 500);
  view.SetGrid(0x13);
  EXPECT_EQ(transport.SnapGrid(), 0x13);
}

// With 16 bars over 650 columns a bar is 40 pixels wide. For 200 pixels it takes 8 bars (325), as
// 4 give only 162. For 1 pixel the beat of 16384 is halved down to 2048 (1.27), as 1024 would be
// 0.63. With 30000 shown, one beat covers 355 columns and two cover 710, enough for 650.
TEST_F(EditorViewTest, GridStepsKeepTheirLinesApart) {
  view.SetObject(token, arrangement.get());
  view.ApplyProfile();  // 650 columns
  view.SetTimeRange(0, 65536 * 16);
  struct Case {
    std::int64_t end;
    int minimumPixels;
    std::int64_t step;
  } cases[] = {
      {65536 * 16, 20, 65536},       // bars fit
      {65536 * 16, 200, 65536 * 8},  // bars in powers of two
      {65536 * 16, 1, 2048},         // beats halved
      {30000, 650, 32768},           // less than a bar shown: beats doubled
  };
  for (const Case& c : cases) {
    view.SetTimeRange(0, c.end);
    EXPECT_EQ(view.GridStep(4, 4, c.minimumPixels), c.step) << c.end << " " << c.minimumPixels;
  }
}

TEST_F(EditorViewTest, SnappingFollowsTheSettings) {
  view.SetObject(token, arrangement.get());
  view.SetGrid(20);  // 1/16
  // A sixteenth is 65536 / 16 = 4096, and 5000 is nearer to 4096 than to 8192.
  EXPECT_EQ(view.SnapToGridIfEnabled(token, 5000), 4096);
  view.snapClosest = false;
  // With neither closest nor previous snapping chosen the position passes through unchanged,
  // although the grid is on.
  EXPECT_EQ(view.SnapToGridIfEnabled(token, 5000), 5000);
  view.snapPrevious = true;
  EXPECT_EQ(view.SnapToGridIfEnabled(token, 5000), 4096);
  // Switching snapping off wins over the individual settings, which remain as they are.
  view.SetSnapEnabled(false);
  EXPECT_EQ(view.SnapToGridIfEnabled(token, 5000), 5000);
}

TEST_F(EditorViewTest, TheGridTakesOnlyGridCodes) {
  view.SetGrid(0x23);
  EXPECT_EQ(view.Grid(), 0x23);
  // A code that is no grid code gives 0, not the grid set before.
  view.SetGrid(0x45);
  EXPECT_EQ(view.Grid(), 0);
}

}  // namespace
