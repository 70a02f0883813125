// A timeline pane in a shown editor view: the columns of its ranges and
// its animated scroll on an injected clock.
#include <gtest/gtest.h>

#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "tests/regions/basic/region_view_fixture.h"

using namespace tarvik_test;

namespace {

// Runs a timeline pane on a clock the test moves by hand: the pane's services read now and listen
// to heartbeat, both members of this fixture.
class TimelineRegionTest : public RegionViewTest {
 protected:
  TimelineRegionTest() {
    TimelineServices services;
    services.heartbeat = &heartbeat;
    // The lambda reads now through this at the time of the call, so a test moves time by changing
    // the member. The destructor must reset the services, or they would refer to a dead fixture.
    services.nowMs = [this] { return now; };
    SetTimelineServices(std::move(services));
    Build({RegionKind::kTimeRuler}, 450, 100);
    view.SetTimeRange(0, 16 * kBar);
    SignalQueue::DeliverPending();
  }
  ~TimelineRegionTest() override {
    SetTimelineServices({});
    SetEditorViewServices({});
  }
  TestTimelinePane& Pane() { return PaneAt<TestTimelinePane>(0); }
  // Takes a plain function pointer, so the lambdas passed in cannot capture. The change runs under
  // the exclusive lock, which is released before the signals go out to the pane.
  void Edit(void (*change)(LockToken&, Arrangement&)) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      change(token, *arrangement);
    }
    SignalQueue::DeliverPending();
  }

  Signal heartbeat;
  std::uint32_t now = 10000;
};

}  // namespace

TEST_F(TimelineRegionTest, RangesShowWhereTheyMeetTheVisibleRange) {
  const int first = view.FirstColumn();
  Edit([](LockToken& token, Arrangement& a) { a.SetSelectionRange(token, 0, 4 * kBar); });
  // The selection starts at time 0, the visible start, so its first column is that of the time
  // area.
  EXPECT_EQ(Pane().SegmentColumns(), (RangeColumns{first, view.TimeToXClamped(4 * kBar)}));
  // A segment that ends at 0 is never shown.
  Edit([](LockToken& token, Arrangement& a) { a.SetSelectionRange(token, -kBar, 0); });
  EXPECT_FALSE(Pane().SegmentColumns().Shown());

  Edit([](LockToken& token, Arrangement& a) {
    a.SetLoopRange(token, kBar, 2 * kBar);
    a.SetLoopEnabled(token, true);
  });
  EXPECT_EQ(Pane().LoopColumns(), (RangeColumns{view.TimeToX(kBar), view.TimeToX(2 * kBar)}));
  view.SetTimeRange(4 * kBar, 8 * kBar);  // the loop ends before the visible start
  SignalQueue::DeliverPending();
  // Both columns are -1 for a range that is not shown.
  EXPECT_EQ(Pane().LoopColumns(), (RangeColumns{-1, -1}));

  // Punch ranges show only on the object the engine plays.
  Edit([](LockToken& token, Arrangement& a) {
    a.SetPunchRange(token, 5 * kBar, 6 * kBar);
    a.SetPunchInEnabled(token, true);
  });
  EXPECT_FALSE(Pane().PunchColumns().Shown());
  EditorViewServices services;
  Arrangement* played = arrangement.get();
  // Makes the fixture's arrangement count as the played object. The lambda keeps a raw pointer to
  // it, so the destructor clears these services too.
  services.engineObject = [played]() -> const Sequence* { return played; };
  SetEditorViewServices(std::move(services));
  // Moves the punch end from bar 6 to 7. With punch-out off that end is not used: the expected
  // column is the one for bar 8.
  Edit([](LockToken& token, Arrangement& a) { a.SetPunchRange(token, 5 * kBar, 7 * kBar); });  // punch-out off
  EXPECT_EQ(Pane().PunchColumns(), (RangeColumns{view.TimeToX(5 * kBar), view.TimeToXClamped(8 * kBar)}));
}

TEST_F(TimelineRegionTest, AnAnimatedScrollEndsOnItsTargetWithinFourHundredMilliseconds) {
  // Two targets at once: bar 12 for the visible start and 300 for the vertical position, both
  // checked after the loop.
  Pane().AnimateScrollTo(12 * kBar, 0, 300);
  const std::uint32_t begun = now;
  std::int64_t last = view.GetVisibleStart();
  SignalQueue::DeliverPending();  // the first step comes at once
  while (Pane().IsAnimating()) {
    // Bounds the loop as well: at 25 ms a round, an animation that does not end fails after 400 ms
    // instead of hanging the test.
    ASSERT_LE(now - begun, 400u);
    EXPECT_GE(view.GetVisibleStart(), last);
    last = view.GetVisibleStart();
    // The clock moves before the heartbeat is emitted, so the step that follows sees the new time.
    now += 25;
    heartbeat.Emit();
    SignalQueue::DeliverPending();
  }
  EXPECT_EQ(view.GetVisibleStart(), 12 * kBar);
  // The length set in the constructor is unchanged: the animation scrolls and does not zoom.
  EXPECT_EQ(view.GetVisibleLength(), 16 * kBar);
  EXPECT_EQ(Pane().vertical, 300);
}
