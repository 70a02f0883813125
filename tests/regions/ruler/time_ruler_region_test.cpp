// The timeline ruler in a shown editor view on a real arrangement: its
// height and hiding, its range flags, the parts under the pointer and the
// presses, drags, cancels and wheel turns of a user.
#include "regions/ruler/time_ruler_region.h"

#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/time_ruler_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "regions/ruler/time_ruler_regions.h"
#include "tests/support/model_fixtures.h"

namespace {

using S = TimeRulerRegionType;
using Part = RulerHoverPart;

// One bar in the arrangement's time unit.
constexpr std::int64_t kRulerBar = 65536;
constexpr int kRulerHeader = 128;
// Less the header of 128 this leaves 640 columns, so the 16 bars that Show makes visible take 40
// columns each. The expected positions and label counts below rest on this.
constexpr int kRulerWidth = 768;

// Shows one ruler in an editor view without a window and feeds it widget events directly. Show
// builds the ruler, Change edits the arrangement under its lock, and a test delivers the pending
// signals before it looks at what follows from them.
class TimeRulerRegionTest : public ::testing::Test {
 protected:
  TimeRulerRegionTest() {
    // The region view must be registered before Show puts a ruler into the profile, or the view
    // would have nothing to build it with.
    RegisterTimeRulerRegion([] { return TimeRulerLook{14, 12, 11, nullptr}; });
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 16 * kRulerBar);
  }
  ~TimeRulerRegionTest() override {
    // Delivered first, while the view, the profile and the arrangement that the signals may
    // concern still exist.
    SignalQueue::DeliverPending();
    RegisterRegionView(RegionKind::kTimeRuler, nullptr);
    SetTimeRulerLook({});
  }

  // One ruler with the switches given (all others off) above nothing else.
  TimeRulerRegion& Show(std::initializer_list<std::size_t> on) {
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kTimeRuler));
    auto& ruler = static_cast<TimeRulerRegionType&>(*descriptor);
    // Clears the defaults, so the ruler's kind and behaviour follow from the listed switches
    // alone.
    for (bool& s : ruler.switches) s = false;
    for (std::size_t which : on) ruler.switches[which] = true;
    profile.lastLeftPaneWidth = kRulerHeader;
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    view.SetSize(kRulerWidth, 200);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    // Set after the object is in place and its signals are delivered, so the tests start from
    // exactly 16 visible bars.
    view.SetTimeRange(0, 16 * kRulerBar);
    SignalQueue::DeliverPending();
    return Ruler();
  }
  int RulerX(std::int64_t time) const { return view.TimeToX(time); }
  // Looks the region up afresh at each call. A region of another type makes the cast throw, which
  // fails the test instead of going on with a wrong object.
  TimeRulerRegion& Ruler() { return dynamic_cast<TimeRulerRegion&>(*view.GetRegions().at(0)); }
  static WidgetEvent At(int x, int y, std::uint32_t flags = 0) {
    WidgetEvent event;
    event.x = x;
    event.y = y;
    event.flags = flags;
    return event;
  }
  // A press, moves in steps (the first ones inside the drag box) and a
  // release, all snapped to the grid.
  void Drag(TimeRulerRegion& ruler, int fromX, int toX, int y = 9, std::uint32_t pressFlags = 0) {
    // The pointer moves to the place before the press, as a real one would. The flags belong to
    // the press alone; the moves and the release carry none.
    WidgetEvent press = At(fromX, y, pressFlags);
    ruler.OnMouseMove(press);
    ruler.OnLeftDown(press);
    const int step = toX > fromX ? 10 : -10;
    // Stops short of toX, and the move after the loop goes there exactly, so the distance need not
    // be a multiple of 10. With both ends equal the loop does not run at all.
    for (int x = fromX; step > 0 ? x < toX : x > toX; x += step) {
      WidgetEvent move = At(x, y);
      ruler.OnMouseMove(move);
    }
    WidgetEvent last = At(toX, y);
    ruler.OnMouseMove(last);
    ruler.OnLeftUp(last);
    SignalQueue::DeliverPending();
  }
  template <typename F>
  void Change(F&& f) {
    // The lock ends with the call, so the caller can deliver the signals of the change without
    // holding it.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    f(token, *arrangement);
  }

  // The arrangement and the profile come before the view that uses them and so are destroyed after
  // it.
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(TimeRulerRegionTest, ARulerForOneRangeHidesWhileThatRangeIsOff) {
  TimeRulerRegion& ruler = Show({S::kShowLoop, S::kAutoHide});
  EXPECT_EQ(ruler.RangeKind(), RulerRangeKind::kLoop);
  // The loop is still off, so the asked 20 is answered with 0, which is how the ruler hides.
  EXPECT_EQ(ruler.ClampHeight(view, 20), 0);
  Change([](LockToken& token, Arrangement& a) { a.SetLoopEnabled(token, true); });
  SignalQueue::DeliverPending();
  // Its fixed height of 0 rises to the row height.
  EXPECT_EQ(ruler.ClampHeight(view, 20), 11);
  EXPECT_GT(ruler.RectRef().height, 0) << "the layout follows the switch";
  // With the cursor shown too it never hides.
  auto& settings = const_cast<TimeRulerRegionType&>(ruler.Settings());
  // Written straight into the ruler's own settings. The loop is then switched off again, so the
  // cursor switch alone keeps the height at 11.
  settings.switches[S::kShowCursor] = true;
  Change([](LockToken& token, Arrangement& a) { a.SetLoopEnabled(token, false); });
  EXPECT_EQ(ruler.ClampHeight(view, 20), 11);
}

TEST_F(TimeRulerRegionTest, NumbersWithTheClockAboveNeedBothTextHeights) {
  TimeRulerRegion& ruler = Show({S::kShowNumbers, S::kShowClockAboveBars, S::kShowCursor});
  // 26 is the 14 and the 12 of the registered look together; the smaller height asked for does not
  // win.
  EXPECT_EQ(ruler.ClampHeight(view, 5), 26);
  EXPECT_EQ(ruler.RectRef().height, 26);
  EXPECT_EQ(ruler.ClockRowBottom(), 13);  // 26 - 14 + 1
  // A bar is 40 columns: a label every second bar.
  EXPECT_EQ(ruler.Labels().count, 8);
  // 16 bars with a label at every second one give 8 labels reading 1, 3, 5 and so on, so index 1
  // is bar 3 at 2 bars from the start.
  EXPECT_EQ(std::wstring(ruler.Labels().labels[1].text), L"3");
  EXPECT_EQ(ruler.Labels().labels[1].x, RulerX(2 * kRulerBar));
}

TEST_F(TimeRulerRegionTest, RangeFlagsFollowTheirRangesAndOnlyTheSetPunchEndHasAGrip) {
  TimeRulerRegion& ruler = Show({S::kShowSegment, S::kShowPunch, S::kShowLoop});
  // The arrangement has no ranges yet, so none of the three flags exists. Index 0 is the segment,
  // 1 the punch range and 2 the loop.
  EXPECT_FALSE(ruler.Flag(0) || ruler.Flag(1) || ruler.Flag(2));
  Change([](LockToken& token, Arrangement& a) {
    a.SetSelectionRange(token, 2 * kRulerBar, 4 * kRulerBar);
    a.SetLoopRange(token, 8 * kRulerBar, 10 * kRulerBar);  // shown also while the loop is off
    a.SetPunchRange(token, 3 * kRulerBar, 5 * kRulerBar);
    a.SetPunchInEnabled(token, true);
  });
  SignalQueue::DeliverPending();
  // An assert, not an expectation, because the flags are dereferenced below.
  ASSERT_TRUE(ruler.Flag(0) && ruler.Flag(1) && ruler.Flag(2));
  // Both end columns belong to the flag: 2 bars of 40 columns plus 1 make it 81 wide.
  EXPECT_EQ(ruler.Flag(0)->rect,
            (Rect{RulerX(2 * kRulerBar), 0, RulerX(4 * kRulerBar) - RulerX(2 * kRulerBar) + 1, 11}));
  EXPECT_EQ(ruler.Flag(2)->rect.x, RulerX(8 * kRulerBar));
  // Punch in only: from the punch-in to the visible end, a start grip only.
  EXPECT_EQ(ruler.Flag(1)->rect.x, RulerX(3 * kRulerBar));
  // The punch-out at 5 bars is not enabled, so the flag ignores it and runs on to the right edge:
  // 640 columns less the 120 of the first 3 bars leave 520.
  EXPECT_EQ(ruler.Flag(1)->spanWidth, view.FirstColumn() + view.TimeAreaWidth() - RulerX(3 * kRulerBar));
  EXPECT_GT(ruler.Flag(1)->startGrip, 0);
  EXPECT_EQ(ruler.Flag(1)->endGrip, 0);
  // Out of the visible range: no flag.
  view.SetTimeRange(11 * kRulerBar, 16 * kRulerBar);
  SignalQueue::DeliverPending();
  EXPECT_FALSE(ruler.Flag(0));
  EXPECT_FALSE(ruler.Flag(2));
}

TEST_F(TimeRulerRegionTest, TheRulersOwnRangeWinsWhereFlagsOverlap) {
  TimeRulerRegion& ruler = Show({S::kShowPunch, S::kShowLoop, S::kShowSegment});
  Change([](LockToken& token, Arrangement& a) {
    // Segment and loop get the very same range, so every point in it lies on both flags and just
    // their priority decides the answer.
    a.SetSelectionRange(token, 2 * kRulerBar, 6 * kRulerBar);
    a.SetLoopRange(token, 2 * kRulerBar, 6 * kRulerBar);
  });
  SignalQueue::DeliverPending();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const int middle = RulerX(4 * kRulerBar);
  EXPECT_EQ(ruler.PartAt(token, {middle, 2}), Part::kSegmentBand);  // the segment ruler's own
  // Flags are 11 high, so row 10 is their last. One column inside either end finds the grip there,
  // while row 2 in the middle finds the band.
  EXPECT_EQ(ruler.PartAt(token, {RulerX(2 * kRulerBar) + 1, 10}), Part::kSegmentStart);
  EXPECT_EQ(ruler.PartAt(token, {RulerX(6 * kRulerBar) - 1, 10}), Part::kSegmentEnd);
  EXPECT_EQ(ruler.PartAt(token, {RulerX(12 * kRulerBar), 10}), Part::kPlain);
  // Column 10 lies in the header of 128, still on the ruler but left of the time area; row 500
  // below is off the ruler altogether.
  EXPECT_EQ(ruler.PartAt(token, {10, 10}), Part::kOutsideTimeline);
  EXPECT_EQ(ruler.PartAt(token, {10, 500}), Part::kNone);
}

TEST_F(TimeRulerRegionTest, APressOnTheMainRulerMovesThePlayPosition) {
  TimeRulerRegion& ruler = Show({S::kShowNumbers, S::kShowCursor});
  WidgetEvent press = At(RulerX(5 * kRulerBar), 8);
  ruler.OnMouseMove(press);
  ruler.OnLeftDown(press);
  // Checked before the release: the press itself moves the play position.
  EXPECT_EQ(arrangement->playPosition.load(), 5 * kRulerBar);
  ruler.OnLeftUp(press);
  EXPECT_EQ(ruler.dragMode, 0);
  Drag(ruler, RulerX(5 * kRulerBar), RulerX(7 * kRulerBar));
  EXPECT_EQ(arrangement->playPosition.load(), 7 * kRulerBar);
  EXPECT_EQ(ruler.dragMode, 0);
}

TEST_F(TimeRulerRegionTest, DragsDrawSizeAndMoveTheRanges) {
  struct Case {
    std::initializer_list<std::size_t> on;
    std::int64_t from, to;
    int y;
    std::uint32_t flags;
    std::int64_t loopStart, loopEnd, segmentStart, segmentEnd;
  };
  // Each case starts from a loop over bars 8..10 and a segment over 2..4.
  const Case cases[] = {
      {{S::kShowLoop}, 1 * kRulerBar, 3 * kRulerBar, 9, 0, 1 * kRulerBar, 3 * kRulerBar, 2 * kRulerBar, 4 * kRulerBar},    // a new loop
      {{S::kShowLoop}, 12 * kRulerBar, 11 * kRulerBar, 9, kEventShift, 8 * kRulerBar, 11 * kRulerBar, 2 * kRulerBar, 4 * kRulerBar},  // nearer end
      {{S::kShowLoop}, 9 * kRulerBar, 12 * kRulerBar, 2, 0, 11 * kRulerBar, 13 * kRulerBar, 2 * kRulerBar, 4 * kRulerBar},  // its band moves it
      {{S::kShowSegment}, 6 * kRulerBar, 7 * kRulerBar, 9, 0, 8 * kRulerBar, 10 * kRulerBar, 6 * kRulerBar, 7 * kRulerBar},  // a new segment
      {{S::kShowSegment}, 3 * kRulerBar, 5 * kRulerBar, 2, 0, 8 * kRulerBar, 10 * kRulerBar, 4 * kRulerBar, 6 * kRulerBar},  // moved
  };
  for (const Case& c : cases) {
    // Sets both ranges again for each case, so the range a case does not touch is known and can be
    // checked too.
    Change([](LockToken& token, Arrangement& a) {
      a.SetLoopRange(token, 8 * kRulerBar, 10 * kRulerBar);
      a.SetSelectionRange(token, 2 * kRulerBar, 4 * kRulerBar);
    });
    TimeRulerRegion& ruler = Show(c.on);
    // With Shift the press at 12 bars takes the nearer loop end, 10, and leaves it at 11. On the
    // band, row 2, a drag from 9 to 12 shifts the loop by 3 bars, from 8..10 to 11..13.
    Drag(ruler, RulerX(c.from), RulerX(c.to), c.y, c.flags);
    EXPECT_EQ(arrangement->GetLoopStart(), c.loopStart) << c.from;
    EXPECT_EQ(arrangement->GetLoopEnd(), c.loopEnd) << c.from;
    EXPECT_EQ(arrangement->GetSelectionStart(), c.segmentStart) << c.from;
    EXPECT_EQ(arrangement->GetSelectionEnd(), c.segmentEnd) << c.from;
    // Takes the ruler out again, so the next Show finds its new ruler at index 0. The reference
    // from this round is not used after this.
    profile.DeleteRegion(profile.Regions().First());
    view.SetProfile(nullptr);
    SignalQueue::DeliverPending();
  }
}

TEST_F(TimeRulerRegionTest, ARightPressCancelsANewSegment) {
  TimeRulerRegion& ruler = Show({S::kShowSegment});
  WidgetEvent press = At(RulerX(2 * kRulerBar), 9);
  ruler.OnLeftDown(press);
  WidgetEvent move = At(RulerX(5 * kRulerBar), 9);
  ruler.OnMouseMove(move);
  // The segment follows the pointer during the drag, before a release, so the cancel below has
  // something to undo.
  EXPECT_EQ(arrangement->GetSelectionEnd(), 5 * kRulerBar);
  WidgetEvent right = At(RulerX(5 * kRulerBar), 9);
  ruler.OnRightDown(right);
  // Back to the state before the press, where nothing was selected.
  EXPECT_EQ(arrangement->GetSelectionEnd(), 0);
  EXPECT_EQ(ruler.dragMode, 0);
}

TEST_F(TimeRulerRegionTest, TheZoomToolAndMouseSlideDragTheVisibleRangeAndARightPressPutsItBack) {
  TimeRulerRegion& ruler = Show({S::kShowSegment, S::kMouseSlide});
  const int width = view.TimeAreaWidth();
  // Mouse slide: a press beside the flags slides the view, whatever the tool.
  Drag(ruler, RulerX(8 * kRulerBar), RulerX(8 * kRulerBar) - width / 4);
  // A drag to the left by a quarter of the width moves the view on by a quarter of its length: 160
  // of 640 columns over 16 bars are 4 bars.
  const std::int64_t slid = 16 * kRulerBar * (width / 4) / width;
  EXPECT_EQ(view.GetVisibleStart(), slid);
  EXPECT_EQ(view.GetVisibleLength(), 16 * kRulerBar);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 0) << "no segment drawn";
  view.SetTool(7);
  // The pointer goes 20 pixels left of the first column. The drag has begun by then, so leaving
  // the time area does not end it.
  const int at = view.FirstColumn();
  WidgetEvent press = At(at, 9);
  ruler.OnLeftDown(press);
  WidgetEvent move = At(at - 20, 9);
  ruler.OnMouseMove(move);
  EXPECT_EQ(view.GetVisibleLength(), 8 * kRulerBar) << "20 pixels left halve the length";
  WidgetEvent right = At(at - 20, 9);
  ruler.OnRightDown(right);
  EXPECT_EQ(view.GetVisibleLength(), 16 * kRulerBar) << "put back";
  // Back to the slid start of 4 bars, not to 0: the cancel undoes this drag and leaves the earlier
  // slide alone.
  EXPECT_EQ(view.GetVisibleStart(), slid);
  EXPECT_EQ(ruler.dragMode, 0);
}

TEST_F(TimeRulerRegionTest, ADoubleClickOnTheMainRulerLocatesWithoutADrag) {
  TimeRulerRegion& ruler = Show({S::kShowNumbers, S::kShowCursor});
  // Without a transport (none in this test) it only locates.
  WidgetEvent press = At(RulerX(6 * kRulerBar), 8, kEventDoubleClick);
  ruler.OnMouseMove(press);
  ruler.OnLeftDown(press);
  EXPECT_EQ(arrangement->playPosition.load(), 6 * kRulerBar);
  // No release has been sent, so a drag begun by the press would still show here.
  EXPECT_EQ(ruler.dragMode, 0);
}

TEST_F(TimeRulerRegionTest, TheWheelZoomsOnlyWithoutModifiersAndWithMouseZoomOn) {
  TimeRulerRegion& ruler = Show({S::kShowCursor, S::kMouseZoom});
  WidgetEvent wheel = At(RulerX(8 * kRulerBar), 8);
  wheel.data2 = 1.0;
  EXPECT_TRUE(ruler.OnWheel(wheel));
  // A positive turn zooms in: the visible length gets shorter.
  EXPECT_LT(view.GetVisibleLength(), 16 * kRulerBar);
  const std::int64_t zoomed = view.GetVisibleLength();
  WidgetEvent ctrl = wheel;
  ctrl.flags = kEventCtrl;
  // False tells that the ruler did not use the turn.
  EXPECT_FALSE(ruler.OnWheel(ctrl));
  auto& settings = const_cast<TimeRulerRegionType&>(ruler.Settings());
  settings.switches[S::kMouseZoom] = false;
  EXPECT_FALSE(ruler.OnWheel(wheel));
  // Compared with the length after the first turn, so neither refused turn may have zoomed.
  EXPECT_EQ(view.GetVisibleLength(), zoomed);
}

}  // namespace
