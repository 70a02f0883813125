// The Velocity pane under Wine: notes of rising velocities, one selected and
// one muted, in a real window, photographed against its reference picture.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/velocity_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/velocity/velocity_region.h"
#include "regions/velocity/velocity_regions.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr std::int64_t kBeat = 16384;

class VelocityPaneWindowTest : public WindowTestBase {
 protected:
  VelocityPaneWindowTest() {
    tarvik_test::UsePaneLook(colors, images);
    RegisterVelocityRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    sequence = new Sequence(token);
    sequence->AttachChild(token, *arrangement, nullptr);
    sequence->SetEndPosition(token, 8 * kBeat);
    EventEditScope scope(token, *sequence);
    scope.Begin();
    // All eight notes go in under one scope and one commit. Velocities run from 16 to 121 in steps
    // of 15, so every bar has a height of its own within the range up to 127.
    for (int i = 0; i < 8; ++i) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = i * kBeat;
      // Lengths grow by an eighth of a beat from half a beat. Note 4 ends just where note 5
      // starts, notes 5 and 6 overlap their followers, and note 7, 1.375 beats long, runs past the
      // end of the sequence.
      note->length = kBeat / 2 + i * kBeat / 8;
      note->note = 60;
      note->velocity = static_cast<std::uint8_t>(16 + i * 15);
      note->releaseVelocity = 64;
      if (i == 5) note->flags |= event_flags::kSelected;
      if (i == 2) note->flags |= event_flags::kMuted;
      scope.Insert(note, nullptr);
    }
    scope.Commit();
  }
  // The view is destroyed before the window, as it is declared after it, so the window has to let
  // go of its root widget first. The image registry is a member too and must not stay the current
  // one once the fixture is gone.
  ~VelocityPaneWindowTest() override {
    window.SetRootWidget(nullptr);
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  ColorSetup colors;
  ImageRegistry images;
  // Declared before the window, whose constructor takes its address.
  PlainWindowType cls{"TarvikTestVelocityPane"};
  WindowBase window{&cls, 0, kWindowResizable};
  tarvik_test::Owned<Arrangement> arrangement;
  Sequence* sequence = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(VelocityPaneWindowTest, BarsRiseWithTheVelocitiesOverTheScale) {
  auto& pane = static_cast<VelocityRegionType&>(
      profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kVelocity)), nullptr, true));
  pane.minHeight = 0;
  pane.lastHeight = 120;
  pane.fillOpacity = 80;
  profile.lastLeftPaneWidth = 100;
  view.SetProfile(&profile);
  window.SetFrameRect({60, 60, 560, 180});
  window.Show();
  PumpMessages();
  // The client size is read only after the window is shown and its messages are pumped, since the
  // frame's borders take an amount the test doesn't fix.
  const Rect& client = window.ClientRect();
  view.SetRect({0, 0, client.width, client.height});
  window.SetRootWidget(&view);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, sequence);
  }
  SignalQueue::DeliverPending();
  view.SetTimeRange(0, 8 * kBeat);
  // Delivering signals can post messages and handling messages can queue signals, so the two take
  // turns for a few rounds before the picture is taken.
  for (int i = 0; i < 4; ++i) {
    SignalQueue::DeliverPending();
    PumpMessages(2);
  }
  // Paints what is still outstanding, so that the capture doesn't show an older state.
  window.UpdateNow();
  // A scale without a highlighted row stops the test here, before any pixels are compared.
  ASSERT_GE(dynamic_cast<VelocityRegion&>(*view.GetRegions().at(0)).Scale().highlighted, 0);
  const Rect area{0, 0, client.width, client.height};
  const ShotComparison shot =
      CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, "velocity_pane");
  // Stops on a size mismatch, because a count of differing pixels means something only for
  // pictures of equal size.
  ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
