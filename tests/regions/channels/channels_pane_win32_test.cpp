// The Channels pane under Wine: a stereo sound with a sine in the left
// channel and a ramp in the right, in a real window, photographed against
// its reference picture.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "model/sounds/sound.h"
#include "regions/channels/channels_region.h"
#include "regions/channels/channels_regions.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/support/channel_samples.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr std::int64_t kWaveFrames = 2000;

// Prepares the stereo sound in the constructor; ShowAndCompare() does the rest. A test may give
// the sound another format and other samples in between.
class ChannelsPaneWindowTest : public WindowTestBase {
 protected:
  ChannelsPaneWindowTest() {
    tarvik_test::UsePaneLook(colors, images);
    RegisterChannelsRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound.reset(new Sound(token));
    // The format comes first: it creates the two channels that are filled below.
    sound->SetFormat(token, channel_layout::kStereo, 16, kWaveFrames);
    std::vector<std::int16_t> sine(kWaveFrames), ramp(kWaveFrames);
    for (std::int64_t i = 0; i < kWaveFrames; ++i) {
      // One period is 400 frames, so 2000 frames show five full waves with a peak of 20000.
      sine[std::size_t(i)] = std::int16_t(20000 * std::sin(double(i) * 2 * 3.14159265358979 / 400));
      // Rises from -30000 at frame 0 to 1999 * 30 - 30000 = 29970 at the last, which stays within
      // 16 bits.
      ramp[std::size_t(i)] = std::int16_t(i * 30 - 30000);
    }
    tarvik_test::WriteSamples16(token, cache, *sound->GetChannel(0), sine);
    tarvik_test::WriteSamples16(token, cache, *sound->GetChannel(1), ramp);
  }
  ~ChannelsPaneWindowTest() override {
    // The view is declared after the window and dies before it, so the window has to let go of it
    // here.
    window.SetRootWidget(nullptr);
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    SignalQueue::DeliverPending();
  }

  ColorSetup colors;
  ImageRegistry images;
  SampleBlockCache cache;
  PlainWindowType cls{"TarvikTestChannelsPane"};
  WindowBase window{&cls, 0, kWindowResizable};
  tarvik_test::Owned<Sound> sound;
  EditorProfile profile;
  EditorView view{false};

  // The sound in a pane of the height in a real window, against its picture.
  void ShowAndCompare(int height, const char* picture, int lanes = 2) {
    RegionType& pane =
        profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kChannels)), nullptr, true);
    pane.minHeight = 0;
    pane.lastHeight = height;
    view.SetProfile(&profile);
    // This is the outer frame, so the area left for the view is smaller. It is read back from the
    // window below, once the messages of showing it are handled.
    window.SetFrameRect({60, 60, 520, height + 60});
    window.Show();
    PumpMessages();
    const Rect& client = window.ClientRect();
    view.SetRect({0, 0, client.width, client.height});
    window.SetRootWidget(&view);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, sound.get());
    }
    {
      // The peaks the cache's worker would compute, so no lane is still
      // profiling.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      // Changing a block's overview takes the exclusive lock, hence the separate guard. Blocks
      // whose overview is already valid are skipped.
      for (SoundChannel* channel : sound->Channels())
        for (SampleBlock* block = channel->FirstBlock(); block != nullptr; block = channel->NextBlock(block))
          if (!block->IsOverviewValid()) block->ComputeOverview(token);
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, kWaveFrames);
    // Signals and window messages can each cause the other, so both queues are emptied in turn for
    // several rounds.
    for (int i = 0; i < 4; ++i) {
      SignalQueue::DeliverPending();
      PumpMessages(2);
    }
    // Forces the outstanding paint now, so the capture below sees the final state of the pane.
    window.UpdateNow();
    // A wrong number of lanes is reported here by itself, before it would show up as a mass of
    // differing pixels.
    ASSERT_EQ(dynamic_cast<ChannelsRegion&>(*view.GetRegions().at(0)).LaneCount(), lanes);
    const Rect area{0, 0, client.width, client.height};
    const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, picture);
    ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  }
};

TEST_F(ChannelsPaneWindowTest, AStereoSoundShowsTwoLabelledLanesWithTheirWaveforms) {
  ShowAndCompare(200, "channels_pane");
}

TEST_F(ChannelsPaneWindowTest, AQuadSoundsLanesShowTheirSpeakersInTheDiagrams) {
  {
    // The block ends this lock before ShowAndCompare(), which takes shared and exclusive locks of
    // its own.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Replaces the stereo format from the constructor. The top byte holds the channel count, 4,
    // and the mask 0x33 has bits 0, 1, 4 and 5 set, one for each speaker.
    sound->SetFormat(token, ChannelLayout((4u << 24) | 0x33u), 16, kWaveFrames);  // FL FR BL BR
    for (int i = 0; i < 4; ++i) {
      // Every channel gets a wave of its own, so swapped lanes would show in the picture: peaks
      // run from 8000 to 32000, still within 16 bits, and periods from 200 to 800 frames.
      std::vector<std::int16_t> wave(kWaveFrames);
      for (std::int64_t f = 0; f < kWaveFrames; ++f)
        wave[std::size_t(f)] = std::int16_t(8000 * (i + 1) * std::sin(double(f) * 2 * 3.14159265358979 / (200 * (i + 1))));
      tarvik_test::WriteSamples16(token, cache, *sound->GetChannel(i), wave);
    }
  }
  ShowAndCompare(260, "channels_pane_quad", 4);
}

}  // namespace
