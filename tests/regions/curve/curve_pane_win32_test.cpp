// The Curve pane under Wine: a level curve with its only selected point's
// readout, and a pan curve, each in a real window photographed against its
// reference picture.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <cmath>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/regions/curve/curve_pane_fixture.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/sound_samples.h"

namespace {

using tarvik_test::CurveOnTrack;

// Shows the model in an EditorView that is the root widget of a real window, then compares a
// capture of the client area with the named picture. A test fills its model completely first and
// calls ExpectPicture last.
class CurvePaneWindowTest : public WindowTestBase {
 protected:
  CurvePaneWindowTest() {
    tarvik_test::UsePaneLook(colors, images);
    RegisterCurveRegion();
  }
  ~CurvePaneWindowTest() override {
    // The window lets go of the view first, since the view is destroyed before it. The current
    // image registry is then cleared because it is a member about to end.
    window.SetRootWidget(nullptr);
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  void ExpectPicture(CurveOnTrack& model, const char* name) {
    // The region type is adjusted through the returned reference before the profile is handed to
    // the view, so the pane is built with these values.
    auto& pane = static_cast<CurveRegionType&>(
        profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kCurve)), nullptr, true));
    pane.minHeight = 0;
    pane.lastHeight = 140;
    pane.fillOpacity = 50;
    profile.lastLeftPaneWidth = 100;
    view.SetProfile(&profile);
    window.SetFrameRect({60, 60, 560, 200});
    window.Show();
    PumpMessages();
    const Rect& client = window.ClientRect();
    // The view takes the size the window really got, which is the frame size less its borders and
    // title.
    view.SetRect({0, 0, client.width, client.height});
    window.SetRootWidget(&view);
    model.EditIn(view);
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, 8 * CurveOnTrack::kBeat);
    // Delivering signals can cause window messages and handling messages can queue signals, so
    // several rounds let both settle before the capture.
    for (int i = 0; i < 4; ++i) {
      SignalQueue::DeliverPending();
      PumpMessages(2);
    }
    window.UpdateNow();
    const Rect area{0, 0, client.width, client.height};
    const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, name);
    // Stops here on a size mismatch, as a pixel count would then say nothing useful.
    ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  }

  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestCurvePane"};
  WindowBase window{&cls, 0, kWindowResizable};
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(CurvePaneWindowTest, ALevelCurveShowsItsDecibelsAndTheSelectedPointsValue) {
  CurveOnTrack model(parameter_kind::kLevel);
  model.AddPoint(0.5, 0x60000000);
  // The one selected point, which is what brings up the readout; 0x30000000 is 37.5 % of full
  // scale.
  model.AddPoint(2, 0x30000000, 0, true);
  model.AddPoint(4, 0x70000000);
  model.AddPoint(6.5, 0x10000000);
  ExpectPicture(model, "curve_pane_level");
}

TEST_F(CurvePaneWindowTest, APanCurveShowsLeftCentreAndRight) {
  CurveOnTrack model(parameter_kind::kPan);
  // Half of full scale is the centre. The next two points lie near the opposite ends, at 93.75 %
  // and 6.25 %, and none is selected, so no readout appears.
  model.AddPoint(0.5, 0x40000000);
  model.AddPoint(3, 0x78000000);
  model.AddPoint(5, 0x08000000, 0);
  model.AddPoint(7, 0x40000000);
  ExpectPicture(model, "curve_pane_pan");
}

TEST_F(CurvePaneWindowTest, TheParentTracksNotesAndSoundLieBehindASelectedSplinePoint) {
  CurveOnTrack model(parameter_kind::kLevel);
  Track* parent = model.NestUnderParent();
  // The notes fill beats 0.5 to 3.5 and the sound below beats 4.5 to 7.5, so the two kinds of
  // content do not overlap and both end within the eight beats in view.
  model.PlayNotes(parent, 0.5, 3, 60);
  // Declared before the sound so that it outlives it.
  SampleBlockCache cache;
  tarvik_test::Owned<Sound> sound;
  {
    // The lock is confined to this block because AddPoint, called after it, takes the exclusive
    // lock again.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound.reset(new Sound(token));
    sound->AttachChild(token, *model.arrangement, nullptr);
    // A second and a half, three beats at the arrangement's tempo: a
    // falling sine in the left channel, a steady one in the right.
    const std::int64_t frames = sound->GetSampleRate() * 3 / 2;
    sound->SetFormat(token, channel_layout::kStereo, 16, frames);
    for (std::int32_t c = 0; c < 2; ++c) {
      std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
      for (std::size_t i = 0; i < values.size(); ++i) {
        // The left channel fades from full to nothing and the right stays at half, so the two look
        // different. The peak of 30000 fits in 16 bits.
        const double fade = c == 0 ? 1.0 - double(i) / double(frames) : 0.5;
        values[i] = std::int16_t(30000 * fade * std::sin(double(i) * 0.002));
      }
      // Declared before the writer, so the cache stays locked until the writer is destroyed.
      SampleCacheLock hold(cache.Mutex());
      SampleWriteCursor writer;
      writer.Reset(sound->GetChannel(c), false);
      writer.Write(token, SampleTransfer{std::int32_t(frames), values.data(), kInt16, 1});
    }
    auto* event = CreateEventOf<SoundEvent>();
    event->Init(std::int64_t(4.5 * CurveOnTrack::kBeat), 3 * CurveOnTrack::kBeat, 0, sound.get(), parent);
    // The event covers the whole sound, matching its three beats.
    event->sampleLength = frames;
    EventEditScope scope(token, *model.arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  model.AddPoint(0.5, 0x20000000, 2);
  PointEvent* spline = model.AddPoint(3, 0x50000000, 2, true);
  // Half-beat tangents, rising.
  spline->handleAngle = 0.3f;
  // Both handles reach 8192 units from the point. They are set directly, before the view is given
  // the model.
  spline->outHandle = spline->inHandle = CurveOnTrack::kBeat / 2;
  model.AddPoint(6, 0x30000000, 2);
  ExpectPicture(model, "curve_pane_parent_content");
}

}  // namespace
