// The navigator under Wine: an arrangement of three tracks with events in
// their colours, the loop tinted, the part the editor shows framed, in a
// real window photographed against its reference picture.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/tracks/track.h"
#include "regions/navigator/navigator_region.h"
#include "regions/navigator/navigator_regions.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

// Builds an arrangement in bars of this length, shows it through an editor view in a real window
// and compares the client area pixel for pixel with a stored picture. The fixture sets up the look
// and registers the region. The test edits under an exclusive lock, hands the arrangement to the
// view under a shared one, and lets signals and window messages settle before it captures.
constexpr std::int64_t kOverviewBar = 65536;

class NavigatorPaneTest : public WindowTestBase {
 protected:
  NavigatorPaneTest() {
    tarvik_test::UsePaneLook(colors, images);
    RegisterNavigatorRegion([] { return 11; });
  }
  ~NavigatorPaneTest() override {
    // The view is declared after the window and so is destroyed before it; detaching it here keeps
    // the window from holding a root widget that is gone.
    window.SetRootWidget(nullptr);
    RegisterRegionView(RegionKind::kNavigator, nullptr);
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestNavigator"};
  WindowBase window{&cls, 0, kWindowResizable};
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(NavigatorPaneTest, TracksAsRowsOfTheirEventsWithTheVisibleRangeFramed) {
  tarvik_test::Owned<Arrangement> arrangement;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 32 * kOverviewBar);
    arrangement->SetLoopRange(token, 20 * kOverviewBar, 24 * kOverviewBar);
    arrangement->SetLoopEnabled(token, true);
    auto* source = new Sequence(token);
    source->AttachChild(token, *arrangement, nullptr);
    const std::uint32_t colours[] = {0x3060C0, 0x30A050, 0xC05030};
    std::vector<Track*> tracks;
    for (std::uint32_t colour : colours) {
      auto* track = new Track(token);
      arrangement->AddTrack(token, track, nullptr);
      track->SetColor(token, true, colour);
      tracks.push_back(track);
    }
    arrangement->RebuildTrackStructure(token);
    // In bars: track, start, length. The event on the second track runs from 4 to 20, across both
    // edges of the visible range 8 to 16, and the last one ends at 32, exactly the arrangement's
    // end.
    const struct {
      int track;
      std::int64_t start, length;
    } events[] = {{0, 0, 8}, {0, 12, 6}, {1, 4, 16}, {2, 2, 3}, {2, 26, 6}};
    for (const auto& e : events) {
      auto* event = CreateEventOf<SourceEvent>();
      event->Set(e.start * kOverviewBar, e.length * kOverviewBar, 0, 1.0, source, tracks[e.track]);
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Insert(event, nullptr);
      scope.Commit();
    }
  }
  auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kNavigator));
  // Equal limits pin the pane at 24 pixels for the picture; they have to be set before the
  // descriptor is moved into the profile.
  descriptor->minHeight = descriptor->maxHeight = descriptor->lastHeight = 24;
  profile.InsertRegion(std::move(descriptor), nullptr, true);
  profile.lastLeftPaneWidth = 110;
  view.SetProfile(&profile);
  ShowRootInWindow(window, view, {60, 60, 640, 60});
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, arrangement.get());
  }
  SignalQueue::DeliverPending();
  view.SetTimeRange(8 * kOverviewBar, 16 * kOverviewBar);
  // Delivering signals can post messages and handling messages can queue signals, so the two
  // alternate several times before the capture.
  for (int i = 0; i < 4; ++i) {
    SignalQueue::DeliverPending();
    PumpMessages(2);
  }
  window.UpdateNow();
  const auto& pane = dynamic_cast<NavigatorRegion&>(*view.GetRegions().at(0));
  EXPECT_EQ(pane.RowPixels(), 5);
  const Rect& client = window.ClientRect();
  const Rect area{0, 0, client.width, client.height};
  const ShotComparison shot =
      CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, "navigator_pane");
  // Checked first and fatally, because a pixel count means nothing between pictures of different
  // sizes.
  ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
