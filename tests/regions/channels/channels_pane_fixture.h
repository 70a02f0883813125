/*
 * Drives a Channels pane inside an editor view without creating a window. Show() must come first:
 * it fills the sound under the exclusive lock, gives the profile and the sound to the view and
 * delivers the queued signals, after which Pane() finds the pane. Pointer helpers call the pane's
 * handlers directly and deliver no signals, so a test does that itself where it depends on them.
 * Samples() and HistoryCount() then read back what a gesture did to the sound.
 */
#pragma once
// A shown sound editor whose only pane is a Channels pane of a fixed
// height, on a 16-bit sound of 4096 frames that shows whole across the
// time area; with pointer presses, moves and releases sent to the pane.

#include <gtest/gtest.h>

#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "model/sounds/sound.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channels_region.h"
#include "regions/channels/channels_regions.h"
#include "samples/sample_block_cache.h"
#include "tests/support/channel_samples.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

class ChannelsPaneTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kFrames = 4096;

  ChannelsPaneTest() { RegisterChannelsRegion(); }
  // The body runs before the members are destroyed, so pending signals still reach a living view
  // and sound.
  ~ChannelsPaneTest() override { SignalQueue::DeliverPending(); }

  // Every channel holds 1000 in each frame.
  void Show(ChannelLayout layout, int paneHeight, int width = 600) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      sound.reset(new Sound(token));
      sound->SetFormat(token, layout, 16, kFrames);
      for (SoundChannel* channel : sound->Channels())
        WriteSamples16(token, cache, *channel, std::vector<std::int16_t>(kFrames, 1000));
    }
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kChannels));
    // Equal minimum and maximum leave the layout no freedom, so tests can rely on exact rows.
    descriptor->minHeight = descriptor->maxHeight = descriptor->lastHeight = paneHeight;
    // The descriptor moves into the profile and must not be used through this pointer afterwards.
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    view.SetSize(width, paneHeight);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, sound.get());
    }
    // Delivered before the time range is set and again after it, so the pane has taken in the
    // sound by the time the range changes.
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, kFrames);
    SignalQueue::DeliverPending();
  }
  // Throws if the view has no pane yet or if its first pane is of another type, so a wrong setup
  // fails at once.
  ChannelsRegion& Pane() { return dynamic_cast<ChannelsRegion&>(*view.GetRegions().at(0)); }

  std::vector<std::int16_t> Samples(int channel) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return ReadSamples16(token, cache, *sound->GetChannel(channel));
  }
  std::int64_t FrameAtX(int x) { return view.ColumnTime(x); }
  std::int32_t HistoryCount() { return sound->History().Count(); }

  void Press(int x, int y, std::uint32_t flags = 0) {
    WidgetEvent event{kEventLeftButton, flags, x, y};
    Pane().OnLeftDown(event);
  }
  void Move(int x, int y) {
    WidgetEvent event{kEventMouseMove, kEventLeftHeld, x, y};
    Pane().OnMouseMove(event);
  }
  void Release(int x, int y) {
    WidgetEvent event{kEventLeftButton, kEventReleased, x, y};
    Pane().OnLeftUp(event);
  }
  void RightPress(int x, int y) {
    WidgetEvent event{kEventRightButton, 0, x, y};
    Pane().OnRightDown(event);
  }

  // Destruction runs upward from the view, so the view goes before the profile and the sound it
  // shows, and the sound before the cache that its samples were written through.
  SampleBlockCache cache;
  Owned<Sound> sound;
  EditorProfile profile;
  EditorView view{false};
};

}  // namespace tarvik_test
