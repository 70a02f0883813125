// The track inspector's accordion: where its five sections go, a section
// expanding over 300 ms (a click on the open one opens the Input section),
// the section keys' answers, and a new button size laying it all out again.
#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/list_metrics.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/window_application.h"
#include "pages/inspector/inspector_sections.h"
#include "pages/inspector/track_inspector.h"
#include "tests/pages/picture_test_clock.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// The pages' test clock as the current application, with the heartbeat
// that steps animations.
struct SectionClock : PictureTestClock {
  // The inspector's animations read the time through the current application, so the clock has to
  // be registered before a section expands.
  SectionClock() { SetCurrentWindowApplication(this); }
  ~SectionClock() override { SetCurrentWindowApplication(nullptr); }
  // The time is set before the signal, so the listeners see the new value. Delivering the queue
  // then runs the work they have put off, and the positions can be read at once.
  void Beat(std::uint32_t at) {
    now = at;
    tick.Emit();
    SignalQueue::DeliverPending();
  }
};

}  // namespace

TEST(InspectorSections, EachSectionIsARowHighButTheExpandedOneTakesTheRest) {
  struct Case {
    std::int32_t height;
    std::size_t expanded;
    // The views are nested, each inside the one before it, so a y is the distance from the
    // previous section's top. Expanding section i therefore shows in the y of view i + 1, 18 + 305
    // = 323, and expanding the last one moves none.
    std::array<std::int32_t, 5> ys;  // each view's y in its parent
  };
  // W 300, lists from y 200, R 16 (sections 18 high), g 5: the expanded
  // one gets 600 - 5 x 18 - 5 - 200 = 305 more; a short page none.
  for (const Case& c : {Case{600, 0, {200, 323, 18, 18, 18}}, Case{600, 2, {200, 18, 18, 323, 18}},
                        Case{600, 4, {200, 18, 18, 18, 18}}, Case{250, 0, {200, 18, 18, 18, 18}}}) {
    const InspectorSectionPlan plan = PlanInspectorSections(300, c.height, 200, 16, 5, c.expanded);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(plan.views[i].y, c.ys[i]) << c.height << " " << c.expanded << " " << i;
      // Each view reaches the same bottom as if all sections above it were collapsed: 400, 382,
      // 364 and so on at height 600.
      EXPECT_EQ(plan.views[i].height, c.height - 200 - static_cast<std::int32_t>(i) * 18) << i;
      EXPECT_EQ(plan.views[i].width, 300);
    }
    EXPECT_EQ(plan.header, (Rect{0, 5, 300, 16}));
    // The content is what four other rows, the gap and the header leave: 307 at height 600. At 250
    // the sum is -43 and is held at 0.
    EXPECT_EQ(plan.content, (Rect{0, 21, 300, std::max(0, c.height - 200 - 72 - 5 - 16)}));
  }
}

TEST(InspectorSections, TheTopGapLetsThePointerThrough) {
  InspectorSectionView view;
  view.SetMetrics(16, 5);
  view.SetRect({0, 0, 100, 50});
  // With a gap of 5, rows 0 to 4 belong to whatever lies behind, and row 5 is the first to be hit.
  // The right and bottom edges are exclusive.
  EXPECT_FALSE(view.HitTest({10, 4}));
  EXPECT_TRUE(view.HitTest({10, 5}));
  EXPECT_TRUE(view.HitTest({99, 49}));
  EXPECT_FALSE(view.HitTest({100, 20}));
  EXPECT_FALSE(view.HitTest({10, 50}));
}

namespace {

// The track exists from the start, but the inspector gets it only in ShowTrack, so a test can look
// at the empty page first. The clock is declared before the inspector and so outlives it.
class AccordionTest : public ArrangementTest {
 protected:
  AccordionTest() {
    track = Add(0);
    inspector.SetRect({0, 0, 300, 900});
  }
  // The inspector drops the track before the base class takes the arrangement down.
  ~AccordionTest() override { inspector.SetTrack(nullptr); }

  void ShowTrack() {
    inspector.SetTrack(track);
    SignalQueue::DeliverPending();
  }
  // Relative to the view it is nested in, so this is the height on show of section i - 1.
  std::int32_t Y(std::size_t i) { return inspector.SectionView(i).GetRect().y; }
  std::int32_t Collapsed() const { return ProgramListMetrics().rowHeight + 2; }

  SectionClock clock;
  Track* track = nullptr;
  TrackInspector inspector{TrackInspectorServices{[] { return 21; }}};
};

}  // namespace

TEST_F(AccordionTest, WithoutATrackNoSectionIsOnShow) {
  SignalQueue::DeliverPending();
  EXPECT_FALSE(inspector.Placed().listsShown);
  // A section that is not on show is taken out of the widget tree, not just hidden.
  EXPECT_EQ(inspector.SectionView(0).Parent(), nullptr);
  EXPECT_FALSE(inspector.SelectSection(1));
  ShowTrack();
  EXPECT_TRUE(inspector.Placed().listsShown);
  EXPECT_EQ(inspector.SectionView(0).Parent(), &inspector);
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kTrackSection);
}

TEST_F(AccordionTest, ASectionMovesIntoPlaceOver300Milliseconds) {
  ShowTrack();
  // The track section is open, so its height shows as the offset of view 1. Opening the preset
  // section, index 2, must hand this same distance to view 3.
  const std::int32_t open = Y(1);
  ASSERT_GT(open, Collapsed());
  EXPECT_EQ(Y(3), Collapsed());
  // The time has to be set before the expansion, which takes its start from it.
  clock.now = 2000;
  inspector.ExpandSection(TrackInspector::kPresetSection);
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kPresetSection);
  // With the start counted as 1975, a beat at 2125 is 150 ms in, exactly half of the 300.
  clock.Beat(2000 + 150 - 25);  // the animation starts one beat early
  EXPECT_EQ(Y(1), open + (Collapsed() - open) / 2);
  EXPECT_EQ(Y(3), Collapsed() + (open - Collapsed()) / 2);
  // Well past the end at 2275, to see that the positions stop at their targets.
  clock.Beat(2400);
  EXPECT_EQ(Y(1), Collapsed());
  EXPECT_EQ(Y(3), open);
  EXPECT_FALSE(inspector.SectionView(3).IsAnimating());
  // The open section's header opens the Input section instead; the Input
  // section's own header changes nothing.
  inspector.ExpandSection(TrackInspector::kPresetSection);
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kInputSection);
  inspector.ExpandSection(TrackInspector::kInputSection);
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kInputSection);
  clock.Beat(3000);
  // The Input section is the last, so no view lies below it to be pushed down. View 0 is left out
  // because its y is where the lists start.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(Y(i), Collapsed()) << i;
}

TEST_F(AccordionTest, TheSameSectionKeyAgainWithTheFocusAsksToClose) {
  ShowTrack();
  inspector.SetChainFocused(true);
  EXPECT_TRUE(inspector.SelectSection(2));
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kPresetSection);
  EXPECT_TRUE(inspector.ObjectPanel(InspectorPanelKind::kPreset).IsFocused());
  // False is the answer that asks the caller to close the page. The inspector itself leaves the
  // section as it is.
  EXPECT_FALSE(inspector.SelectSection(2));
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kPresetSection);
  EXPECT_TRUE(inspector.SelectSection(0));
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kTrackSection);
  EXPECT_TRUE(inspector.SelectSection(9));  // only the focus
  EXPECT_EQ(inspector.ExpandedSection(), TrackInspector::kTrackSection);
  // Without the focus the expanded section is picked again, not closed.
  inspector.SetChainFocused(false);
  EXPECT_TRUE(inspector.SelectSection(0));
}

TEST_F(AccordionTest, TheRackHeightDragStopsAt50AndARightPressPutsItBack) {
  ShowTrack();
  const Rect grip = inspector.RackGrip();
  ASSERT_GT(grip.height, 0);
  WidgetEvent press{kEventMouseMove, 0, 10, grip.y};
  ASSERT_TRUE(inspector.OnLeftDown(press));
  ASSERT_TRUE(inspector.IsDraggingRackHeight());
  // The drag counts from the rack height on show, which a short page can make smaller than the
  // stored 400.
  const std::int32_t pane = inspector.Placed().rack.height;
  WidgetEvent move{kEventMouseMove, 0, 10, grip.y + 120};
  inspector.OnMouseMove(move);
  EXPECT_EQ(inspector.Settings().rackHeight, std::max(50, pane + 120));
  move.y = grip.y - 500;
  inspector.OnMouseMove(move);
  // Even 500 pixels above the grip, the height stays at its lower limit of 50.
  EXPECT_EQ(inspector.Settings().rackHeight, 50);
  WidgetEvent right{kEventMouseMove, 0, 10, grip.y};
  EXPECT_TRUE(inspector.OnRightDown(right));
  // The right press restores the stored setting from before the drag, not the height that was on
  // show.
  EXPECT_EQ(inspector.Settings().rackHeight, 400);
  EXPECT_FALSE(inspector.IsDraggingRackHeight());
  // Elsewhere a press starts nothing.
  WidgetEvent elsewhere{kEventMouseMove, 0, 10, grip.Bottom() + 40};
  EXPECT_FALSE(inspector.OnLeftDown(elsewhere));
}

TEST_F(AccordionTest, TheRackGripAndItsDragShowTheUpDownCursor) {
  ShowTrack();
  const Rect grip = inspector.RackGrip();
  ASSERT_GT(grip.height, 0);
  // The cursors are compared by address, so the inspector must point into the skin's own table.
  const CursorRecord* upDown = &ProgramSkin().cursors[kCursorSizeUpDown];
  const CursorRecord* arrow = &ProgramSkin().cursors[kCursorArrow];
  const Point away{10, grip.Bottom() + 40};
  EXPECT_TRUE(inspector.UpdateCursor({10, grip.y}));
  EXPECT_EQ(inspector.cursor, upDown);
  inspector.UpdateCursor(away);
  EXPECT_EQ(inspector.cursor, arrow);
  WidgetEvent press{kEventMouseMove, 0, 10, grip.y};
  ASSERT_TRUE(inspector.OnLeftDown(press));
  inspector.UpdateCursor(away);
  EXPECT_EQ(inspector.cursor, upDown) << "the drag keeps it wherever the pointer goes";
  WidgetEvent release{kEventMouseMove, 0, away.x, away.y};
  // Once the release has ended the drag, the next cursor update goes by the pointer's place again.
  inspector.OnLeftUp(release);
  inspector.UpdateCursor(away);
  EXPECT_EQ(inspector.cursor, arrow);
}

TEST(TrackInspectorMetrics, AMetricsChangeLaysThePageOutForTheNewButtonSize) {
  std::int32_t buttonSize = 21;
  // The size is captured by reference, so the inspector reads the new value when it lays out
  // again.
  TrackInspector inspector{TrackInspectorServices{[&buttonSize] { return buttonSize; }}};
  inspector.SetRect({0, 0, 300, 900});
  SignalQueue::DeliverPending();
  // The top bar is a button with a margin above and below: 21 * 5 / 18 is 5 in integers, giving
  // 31. A button of 36 has margins of 10, giving 56.
  ASSERT_EQ(inspector.Placed().topBar.height, 21 + 2 * (21 * 5 / 18));
  buttonSize = 36;
  WidgetEvent changed{kEventMetricsChanged};
  EXPECT_FALSE(inspector.HandleEvent(changed)) << "not consumed";
  // The event only queues the new layout, so the top bar keeps its old height until the queue is
  // delivered.
  SignalQueue::DeliverPending();
  EXPECT_EQ(inspector.Placed().topBar.height, 36 + 2 * (36 * 5 / 18));
}
