// The timeline rulers under Wine: a stack of a loop, a segment and a main
// ruler over one arrangement, and a main ruler over a sound counted in
// samples, each in a real window photographed against its reference
// picture.
#include <gtest/gtest.h>

#include "gui/skin/skin_bitmaps.h"
#include "tests/gui/windows/window_fixtures_win32.h"

#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/time_ruler_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "regions/ruler/time_ruler_region.h"
#include "regions/ruler/time_ruler_regions.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

using S = TimeRulerRegionType;

// One bar in the arrangement's time unit; the ranges and the visible time of the first picture are
// multiples of it.
constexpr std::int64_t kPaneBar = 65536;

// Puts an editor view with a profile of rulers into a real window. A test adds its rulers with
// AddRuler, then calls ShowOver once to attach profile and object and let the layout settle, and
// then compares the picture.
class TimeRulerPanesTest : public WindowTestBase {
 protected:
  TimeRulerPanesTest() {
    tarvik_test::UsePaneLook(colors, images);
    // The cursor marks are skin images.
    static const bool skinLoaded = (ProgramSkin().Load(), true);
    (void)skinLoaded;
    // Registered before a test adds a ruler, so that the view can build a region for it with this
    // fixed look.
    RegisterTimeRulerRegion([] { return TimeRulerLook{14, 12, 11, nullptr}; });
  }
  // The view is a member declared after the window and so is destroyed before it; the window must
  // let go of it first. The registrations are global and are reset for the tests that follow, and
  // waiting signals are delivered while the members still exist.
  ~TimeRulerPanesTest() override {
    window.SetRootWidget(nullptr);
    RegisterRegionView(RegionKind::kTimeRuler, nullptr);
    SetTimeRulerLook({});
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  // The switches are cleared first, so the picture depends on the listed ones and not on the
  // defaults. The reference into the descriptor is used before the move hands the descriptor to
  // the profile.
  void AddRuler(std::initializer_list<std::size_t> on, int height) {
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kTimeRuler));
    auto& ruler = static_cast<TimeRulerRegionType&>(*descriptor);
    for (bool& s : ruler.switches) s = false;
    for (std::size_t which : on) ruler.switches[which] = true;
    descriptor->minHeight = descriptor->maxHeight = descriptor->lastHeight = height;
    profile.InsertRegion(std::move(descriptor), nullptr, true);
  }
  void ShowOver(DatabaseObject* object, const Rect& rect, std::int64_t start, std::int64_t end) {
    profile.lastLeftPaneWidth = 110;
    view.SetProfile(&profile);
    ShowRootInWindow(window, view, rect);
    {
      // The lock covers the change of object alone and is released before the signals are
      // delivered.
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, object);
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(start, end);
    // Signals and window messages are handled in turns for a few rounds, so that what one brings
    // about in the other is done before the window is painted.
    for (int i = 0; i < 4; ++i) {
      SignalQueue::DeliverPending();
      PumpMessages(2);
    }
    window.UpdateNow();
  }
  void ExpectPicture(const char* name) {
    const Rect& client = window.ClientRect();
    const Rect area{0, 0, client.width, client.height};
    const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, name);
    // A wrong size ends this helper here, so pixels are counted for pictures of equal size only.
    ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  }

  ColorSetup colors;
  ImageRegistry images;
  // The window keeps to this class by address, so the class is declared first and destroyed last.
  PlainWindowType cls{"TarvikTestTimeRulers"};
  WindowBase window{&cls, 0, kWindowResizable};
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(TimeRulerPanesTest, LoopSegmentAndMainRulersOverAnArrangement) {
  tarvik_test::Owned<Arrangement> arrangement;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 12 * kPaneBar);
    arrangement->SetLoopRange(token, 5 * kPaneBar, 7 * kPaneBar);
    arrangement->SetLoopEnabled(token, true);
    arrangement->SetSelectionRange(token, 2 * kPaneBar, 3 * kPaneBar + kPaneBar / 2);
    arrangement->playPosition = 4 * kPaneBar;
  }
  // This ruler has auto hide on and is shown because the loop was enabled above; otherwise the
  // count of three regions would fail.
  AddRuler({S::kShowLoop, S::kAutoHide}, 14);
  AddRuler({S::kShowSegment}, 14);
  // Asks for height 0 and still gets 26, the room that numbers with the clock above them need.
  AddRuler({S::kShowNumbers, S::kShowClockAboveBars, S::kShowCursor, S::kMouseZoom}, 0);
  // About 530 pixels remain beside the left pane for 9 bars, some 58 a bar, so each bar has its
  // label and the second reads 2.
  ShowOver(arrangement.get(), {60, 60, 640, 110}, 0, 9 * kPaneBar);
  ASSERT_EQ(view.ShownRegionCount(), 3);
  const auto& main = dynamic_cast<TimeRulerRegion&>(*view.GetRegions().at(2));
  EXPECT_EQ(main.RectRef().height, 26);
  EXPECT_EQ(std::wstring(main.Labels().labels[1].text), L"2");  // a bar is wider than 40 pixels
  ExpectPicture("time_rulers_bars");
}

TEST_F(TimeRulerPanesTest, AMainRulerOverASoundShowsClockTimes) {
  tarvik_test::Owned<Sound> sound;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound.reset(new Sound(token));
    sound->SetSampleRate(token, 44100);
    sound->SetFormat(token, channel_layout::kStereo, 16, 44100 * 10);
  }
  AddRuler({S::kShowNumbers, S::kShowCursor, S::kShowLoop, S::kMouseZoom}, 18);
  // 441 samples a pixel: a label each second.
  ShowOver(sound.get(), {60, 60, 640, 40}, 0, 441 * 500);
  ExpectPicture("time_ruler_samples");
}

}  // namespace
