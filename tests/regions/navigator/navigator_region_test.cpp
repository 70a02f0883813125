// The navigator in a shown editor view on a real arrangement: the frame and
// handle geometry, the rows of the tracks, its height, and the drags, cancel
// and wheel turns that move and zoom the editor's range.
#include "regions/navigator/navigator_region.h"

#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/navigator_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/time_axis.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/navigator/navigator_regions.h"
#include "regions/navigator/overview_columns.h"
#include "tests/support/model_fixtures.h"

namespace {

using Part = NavigatorHoverPart;

// Tests the navigator at two levels: plain functions that turn times, heights and pitches into
// pixels, and the pane itself inside a shown editor view. The pane tests call its mouse handlers
// directly with made-up events, then read the view's range, the play position or the drag mode.
// Changes travel through queued signals, so these are delivered before a test reads a frame that
// depends on a new range. Times are multiples of this bar.
constexpr std::int64_t kNavBar = 65536;

TEST(NavigatorFrame, TheFramePlacesTheVisibleRangeAndItsHandles) {
  struct Case {
    std::int64_t total, start, end;
    Rect frame, startHandle, endHandle;
  };
  const Case cases[] = {
      // A quarter of 400 columns from 100: the handles reach 5 pixels in.
      {400, 100, 200, {100, 0, 100, 30}, {95, 0, 10, 30}, {195, 0, 10, 30}},
      // A narrow frame keeps its handles outside.
      {4000, 1000, 1080, {100, 0, 8, 30}, {95, 0, 5, 30}, {108, 0, 5, 30}},
      // Nothing to show: the whole overview, no handles.
      {0, 0, 100, {0, 0, 400, 30}, {}, {}},
  };
  for (const Case& c : cases) {
    // Columns are time * 400 / total: in the second case 1000 of 4000 gives 100 and 1080 gives
    // 108. That frame is 8 wide, less than the 10 columns two inward handle halves would take, so
    // both handles keep just their outer half. A total of 0 has no such quotient and falls back to
    // the full width.
    const NavigatorFrame placed = PlaceNavigatorFrame(0, 400, 30, c.total, c.start, c.end, 5);
    EXPECT_EQ(placed.frame, c.frame) << c.total;
    EXPECT_EQ(placed.startHandle, c.startHandle) << c.total;
    EXPECT_EQ(placed.endHandle, c.endHandle) << c.total;
  }
  // Height divided by the row count, held between 1 and 5: 60 / 40 is 1, 60 / 5 would be 12 but
  // stops at 5, and 10 / 400 still leaves one pixel. A count of 0 gives the upper limit.
  EXPECT_EQ(NavigatorRowPixels(60, 40), 1);
  EXPECT_EQ(NavigatorRowPixels(60, 5), 5);
  EXPECT_EQ(NavigatorRowPixels(60, 0), 5);
  EXPECT_EQ(NavigatorRowPixels(10, 400), 1);
}

TEST(NavigatorFrame, ASequencesPitchWindowCentresOnTheAveragePitch) {
  struct Case {
    int height, average, lowest, count, bar;
  };
  // The expected starts and counts are multiples of 12, so the centre is approximate: 60 pitches
  // from 36 have their middle at 66 for an average of 60. A bar is height / count but at least 1
  // pixel: 480 / 96 is 5, while 30 / 48 would be 0.
  const Case cases[] = {
      {60, 60, 36, 60, 1},   // 60 pitches from 36
      {120, 60, 12, 96, 1},  // 96 pitches from 12
      {30, 20, 0, 48, 1},    // a low average starts at 0
      {480, 127, 84, 96, 5},
  };
  for (const Case& c : cases) {
    const NotePitchWindow window = PitchWindowFor(c.height, c.average);
    EXPECT_EQ(window.lowest, c.lowest) << c.height << " " << c.average;
    EXPECT_EQ(window.count, c.count) << c.height << " " << c.average;
    EXPECT_EQ(window.BarHeight(c.height), c.bar) << c.height << " " << c.average;
  }
  const NotePitchWindow window = PitchWindowFor(60, 60);
  // Row numbers fall as pitches rise: 36, the lowest, is on row 59, and 66 is 30 rows above it, on
  // 29. Pitches outside 36 to 95 stick to the nearest edge row, as 10, 96 and 120 do.
  EXPECT_EQ(window.RowOf(36, 60), 59);
  EXPECT_EQ(window.RowOf(96, 60), 0);
  EXPECT_EQ(window.RowOf(10, 60), 59);
  EXPECT_EQ(window.RowOf(120, 60), 0);
  EXPECT_EQ(window.RowOf(66, 60), 29);
}

class NavigatorRegionTest : public ::testing::Test {
 protected:
  NavigatorRegionTest() {
    RegisterNavigatorRegion([] { return 11; });
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 32 * kNavBar);
  }
  ~NavigatorRegionTest() override {
    // Members are destroyed after this body, so the queued signals still find the view and the
    // arrangement alive.
    SignalQueue::DeliverPending();
    RegisterRegionView(RegionKind::kNavigator, nullptr);
  }
  // Call it once per test, since a call inserts another navigator into the profile. The signals
  // from SetObject are delivered before the range is set to bars 8 to 16, the quarter of the
  // arrangement from which the tests start.
  NavigatorRegion& Show() {
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kNavigator));
    descriptor->lastHeight = 40;
    profile.lastLeftPaneWidth = 100;
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    view.SetSize(740, 200);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(8 * kNavBar, 16 * kNavBar);
    SignalQueue::DeliverPending();
    return dynamic_cast<NavigatorRegion&>(*view.GetRegions().at(0));
  }
  // The overview column of an object time.
  int X(const NavigatorRegion& pane, std::int64_t time) const {
    // Multiplies before dividing to keep the precision; width times time must fit 64 bits and the
    // total must not be 0. In a time area 640 columns wide, bar 8 of 32 would be 160 columns past
    // the first.
    return view.FirstColumn() + static_cast<int>(view.TimeAreaWidth() * time / pane.Total());
  }
  static WidgetEvent At(int x, int y, double wheel = 0) {
    WidgetEvent event;
    event.x = x;
    event.y = y;
    event.data2 = wheel;
    return event;
  }

  // Declared before the view, so it is destroyed after the view that shows it.
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(NavigatorRegionTest, TheFrameShowsTheVisibleQuarterAndTheToggleHidesThePane) {
  NavigatorRegion& pane = Show();
  EXPECT_EQ(pane.Total(), 32 * kNavBar);
  EXPECT_EQ(pane.Frame().frame.x, X(pane, 8 * kNavBar));
  EXPECT_EQ(pane.Frame().frame.Right(), X(pane, 16 * kNavBar));
  EXPECT_EQ(pane.PartAt({X(pane, 12 * kNavBar), 10}), Part::kFrame);
  // Two columns left of the frame's edge still hit the start handle, which reaches beyond the
  // frame. The x of 10 below lies left of the time columns, where there is no part to hit.
  EXPECT_EQ(pane.PartAt({X(pane, 8 * kNavBar) - 2, 10}), Part::kStartHandle);
  EXPECT_EQ(pane.PartAt({X(pane, 24 * kNavBar), 10}), Part::kOverview);
  EXPECT_EQ(pane.PartAt({10, 10}), Part::kNone);
  EXPECT_EQ(pane.ClampHeight(view, 40), 40);
  view.toggleNavigator = false;
  EXPECT_EQ(pane.ClampHeight(view, 40), 0);
}

TEST_F(NavigatorRegionTest, DraggingTheFrameScrollsItsEdgesZoomAndARightPressTakesItBack) {
  NavigatorRegion& pane = Show();
  const int y = 10;
  // The frame moved by four bars.
  WidgetEvent press = At(X(pane, 12 * kNavBar), y);
  pane.OnLeftDown(press);
  WidgetEvent move = At(X(pane, 16 * kNavBar), y);
  pane.OnMouseMove(move);
  pane.OnLeftUp(move);
  // 8 + (16 - 12) is 12. The start depends on whole pointer columns, hence the tolerance of an
  // eighth of a bar, but a move must keep the length exactly.
  EXPECT_NEAR(static_cast<double>(view.GetVisibleStart()), 12.0 * kNavBar, kNavBar / 8.0);
  EXPECT_EQ(view.GetVisibleLength(), 8 * kNavBar);
  SignalQueue::DeliverPending();
  // Its end handle dragged right lengthens the range; a right press puts it back.
  const std::int64_t start = view.GetVisibleStart();
  WidgetEvent edge = At(pane.Frame().endHandle.x + 1, y);
  pane.OnLeftDown(edge);
  WidgetEvent further = At(edge.x + 40, y);
  pane.OnMouseMove(further);
  EXPECT_GT(view.GetVisibleLength(), 8 * kNavBar);
  EXPECT_EQ(view.GetVisibleStart(), start);
  // No button release follows: the right press alone has to restore the range and end the drag.
  pane.OnRightDown(further);
  EXPECT_EQ(view.GetVisibleLength(), 8 * kNavBar);
  EXPECT_EQ(pane.dragMode, 0);
  SignalQueue::DeliverPending();
  // A press beside the frame centres the view there.
  WidgetEvent beside = At(X(pane, 28 * kNavBar), y);
  pane.OnLeftDown(beside);
  pane.OnLeftUp(beside);
  // The range keeps its 8 bars: centred on 28 it starts at 28 - 4 = 24.
  EXPECT_NEAR(static_cast<double>(view.GetVisibleStart()), 24.0 * kNavBar, kNavBar / 8.0);
}

TEST_F(NavigatorRegionTest, ADoubleClickShowsTheWholeObjectAndTheNextOneGoesBack) {
  NavigatorRegion& pane = Show();
  WidgetEvent twice = At(X(pane, 12 * kNavBar), 10);
  twice.flags = kEventDoubleClick;
  pane.OnLeftDown(twice);
  pane.OnLeftUp(twice);
  SignalQueue::DeliverPending();
  const std::int64_t whole = view.GetVisibleLength();
  EXPECT_GE(whole, 32 * kNavBar);
  // The frame is read again because the first double click widened it.
  WidgetEvent again = At(pane.Frame().frame.x + 10, 10);
  again.flags = kEventDoubleClick;
  pane.OnLeftDown(again);
  pane.OnLeftUp(again);
  SignalQueue::DeliverPending();
  EXPECT_EQ(view.GetVisibleStart(), 8 * kNavBar);
  EXPECT_EQ(view.GetVisibleEnd(), 16 * kNavBar);
  EXPECT_EQ(pane.dragMode, 0);
}

TEST_F(NavigatorRegionTest, TheMiddleButtonPlacesThePlayPositionAtTheOverviewsTime) {
  NavigatorRegion& pane = Show();
  WidgetEvent press = At(X(pane, 24 * kNavBar), 10);
  pane.OnMiddleDown(press);
  // Compared without a tolerance, unlike the frame drags: the press must land on the bar itself.
  EXPECT_EQ(arrangement->playPosition.load(), 24 * kNavBar);
  WidgetEvent move = At(X(pane, 28 * kNavBar), 10);
  pane.OnMouseMove(move);
  pane.OnMiddleUp(move);
  EXPECT_EQ(arrangement->playPosition.load(), 28 * kNavBar);
  EXPECT_EQ(pane.dragMode, 0);
  // The view's range stays where it was.
  EXPECT_EQ(view.GetVisibleStart(), 8 * kNavBar);
}

TEST_F(NavigatorRegionTest, TheWheelZoomsAboutThePointerInsideTheFrame) {
  NavigatorRegion& pane = Show();
  WidgetEvent wheel = At(X(pane, 12 * kNavBar), 10, 1.0);
  EXPECT_TRUE(pane.OnWheel(wheel));
  // A notch takes an eighth off the length, 8 to 7 bars. The pointer keeps its relative place,
  // halfway at bar 12, which puts the range near 8.5 to 15.5.
  EXPECT_EQ(view.GetVisibleLength(), 7 * kNavBar);
  EXPECT_LT(view.GetVisibleStart(), 12 * kNavBar);
  EXPECT_GT(view.GetVisibleEnd(), 12 * kNavBar);
}

// Over the whole axis the pointer's distance times the new length is beyond
// 64 bits: the notch still zooms about the pointer.
TEST_F(NavigatorRegionTest, AWheelNotchAtFullZoomOutKeepsThePointersTime) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetEndPosition(token, kTickTimeLimit);
  }
  NavigatorRegion& pane = Show();
  view.SetTimeRange(0, kTickTimeLimit);
  SignalQueue::DeliverPending();
  ASSERT_EQ(view.GetVisibleLength(), kTickTimeLimit);
  WidgetEvent wheel = At(X(pane, kTickTimeLimit / 10 * 9), 10, 1.0);
  EXPECT_TRUE(pane.OnWheel(wheel));
  // Read back from the column, since the event holds a whole x and not the exact nine tenths asked
  // for.
  const std::int64_t pointer = pane.TimeAtX(wheel.x);
  const std::int64_t length = kTickTimeLimit - kTickTimeLimit / 8;
  EXPECT_EQ(view.GetVisibleLength(), length);
  // The range started at 0, so the pointer's distance from the start is its own time, and it
  // shrinks to 7/8. Dividing before multiplying avoids an overflow here and loses less than 7,
  // within the tolerance of 8.
  EXPECT_NEAR(static_cast<double>(view.GetVisibleStart()), static_cast<double>(pointer - pointer / 8 * 7), 8.0);
}

TEST(NavigatorOverviewColumn, TimesFarOutsideTheObjectStayWithinTheColumnLimits) {
  struct Case {
    std::int64_t time, width, total;
    int column;
  } cases[] = {
      {kTickTimeLimit / 2, 1000, kTickTimeLimit, 500},
      {INT64_MAX, 1000, kTickTimeLimit, static_cast<int>(kColumnLimit)},
      {INT64_MIN, 1000, kTickTimeLimit, -static_cast<int>(kColumnLimit)},
      {-1, 1000, 4000, 0},
  };
  // Results beyond the limit are clamped to plus or minus kColumnLimit. -1 * 1000 / 4000 is a
  // fraction of a column and is cut towards 0, not down to -1.
  for (const Case& c : cases) EXPECT_EQ(OverviewColumn(c.time, c.width, c.total), c.column) << c.time;
}

TEST_F(NavigatorRegionTest, ScrollingMovesTheFrameOverTheCachedImagesAndAnEditDrawsThemAgain) {
  NavigatorRegion& pane = Show();
  const int builds = pane.Overview().BuildCount();
  EXPECT_GE(builds, 1);
  for (int bar = 0; bar < 16; bar += 2) {
    view.SetTimeRange(bar * kNavBar, (bar + 8) * kNavBar);
    SignalQueue::DeliverPending();
  }
  // Eight ranges went by without a build: the cached images do not depend on the visible part.
  EXPECT_EQ(pane.Overview().BuildCount(), builds);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* source = new Sequence(token);
    source->AttachChild(token, *arrangement, nullptr);
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    auto* event = CreateEventOf<SourceEvent>();
    event->Set(0, kNavBar, 0, 1.0, source, track);
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  SignalQueue::DeliverPending();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  pane.UpdateOverview(token);
  EXPECT_EQ(pane.Overview().BuildCount(), builds + 1);
}

TEST_F(NavigatorRegionTest, AShiftDragZoomsToTheDraggedRangeAndAPressAloneChangesNothing) {
  NavigatorRegion& pane = Show();
  struct Case {
    int flags;
    std::int64_t from, to;
    bool zooms;
  };
  // The second case drags leftwards, so its ends arrive in reverse order; the third releases where
  // it pressed. All three press outside the frame, where a plain press would centre the view, and
  // the third must not do that.
  const Case cases[] = {
      {kEventShift, 20 * kNavBar, 28 * kNavBar, true},
      {kEventAlt, 26 * kNavBar, 22 * kNavBar, true},
      {kEventShift, 4 * kNavBar, 4 * kNavBar, false},
  };
  for (const Case& c : cases) {
    view.SetTimeRange(8 * kNavBar, 16 * kNavBar);
    SignalQueue::DeliverPending();
    WidgetEvent press = At(X(pane, c.from), 10);
    press.flags = c.flags;
    pane.OnLeftDown(press);
    EXPECT_EQ(pane.dragMode, NavigatorRegion::kRangeZoomDrag);
    // Carries no modifier: the press alone decides the kind of drag.
    WidgetEvent release = At(X(pane, c.to), 10);
    pane.OnMouseMove(release);
    pane.OnLeftUp(release);
    SignalQueue::DeliverPending();
    EXPECT_EQ(pane.dragMode, 0);
    const std::int64_t low = std::min(c.from, c.to);
    const std::int64_t high = std::max(c.from, c.to);
    if (c.zooms) {
      EXPECT_NEAR(static_cast<double>(view.GetVisibleStart()), static_cast<double>(low), kNavBar / 4.0) << c.flags;
      EXPECT_NEAR(static_cast<double>(view.GetVisibleEnd()), static_cast<double>(high), kNavBar / 4.0) << c.flags;
    } else {
      EXPECT_EQ(view.GetVisibleStart(), 8 * kNavBar);
      EXPECT_EQ(view.GetVisibleEnd(), 16 * kNavBar);
    }
  }
}

}  // namespace
