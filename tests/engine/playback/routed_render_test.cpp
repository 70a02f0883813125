// Offline renders through the real graph: sound players feed their tracks'
// routes, the routes mix into the group and the master, and delay
// compensation brings differently delayed tracks to the same frame.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/playback/routing_test_rig.h"
#include "tests/engine/players/player_rig.h"

using namespace tarvik_test;

namespace {

class RoutedRenderTest : public PlayerRig {
 protected:
  RoutedRenderTest() {
    core.routed = false;  // the core's own track routes
    core.preferences.multiprocessing = false;
    core.SetInstances(&instances);
    core.SetObject(token, arrangement);
  }
  ~RoutedRenderTest() override {
    core.StopAllPlayers(token);
    core.ClearRouting(token);
  }
  void Rebuild() {
    arrangement->RebuildTrackStructure(token);
    core.Rebuild(token);
  }
  // Renders both front channels.
  void RenderBoth(std::int64_t frames, std::vector<float>& left, std::vector<float>& right) {
    left.clear();
    right.clear();
    while (std::int64_t(left.size()) < frames) {
      core.RenderBlock(token, core.Now() + kAheadMicroseconds, nullptr);
      core.GetAudioEngine()->ProcessCycle(kBlock);
      const AudioBlock* master = core.MasterNode()->OwnBlock();
      for (std::int32_t c = 0; c < 2; ++c) {
        const auto* data = reinterpret_cast<const float*>(master->Channel(c));
        for (std::int32_t i = 0; i < kBlock; ++i) (c == 0 ? left : right).push_back(master->silent ? 0.0f : data[i]);
      }
    }
  }

  RoutingTestInstances instances;
  std::vector<std::unique_ptr<LatencyTestDevice>> devices;
};

TEST_F(RoutedRenderTest, TheMasterIsTheSoundTimesItsFadesGainAndPan) {
  constexpr std::int64_t kAt = 12345, kLength = 20000, kIn = 3000, kOut = 6000;
  const std::vector<std::int16_t> samples = Ramp(kLength + 100, 200);
  Sound* sound = NewSound({samples, samples});
  SoundEvent* event = PlaceSound(kAt, sound, 0, kLength);
  event->fadeIn = kIn;
  event->fadeOut = kOut;
  event->gain = -600;
  event->pan = 50;
  Rebuild();
  ASSERT_NE(core.RouteOf(*track), nullptr);
  PlayArrangement();
  std::vector<float> left, right;
  RenderBoth(kAt + kLength + 1000, left, right);

  // -600 hundredths of a dB are 0.501; pan 50 halves the left side.
  const double volume = std::pow(10.0, -0.3);
  for (std::int64_t n = 0; n < std::int64_t(left.size()); ++n) {
    const std::int64_t k = n - kAt;
    const double fade = ReferenceFadeGain(k, kLength, kIn, kOut);
    const double expected = fade == 0.0 ? 0.0 : samples[std::size_t(k)] / 32768.0 * fade * volume;
    ASSERT_NEAR(left[std::size_t(n)], expected * 0.5, 2e-6) << "frame " << n;
    ASSERT_NEAR(right[std::size_t(n)], expected, 2e-6) << "frame " << n;
  }
}

TEST_F(RoutedRenderTest, APluginDelayedTrackAndADryTrackClickAtTheSameFrame) {
  // The rig's track is the group; inside it a track through a plug-in of
  // 512 frames, a dry one, and a sub-group through a plug-in of 512 frames
  // with a dry track inside.
  track->SetGroupTrack(token, true);
  auto plugin = [&](const wchar_t* path) {
    auto* map = MakeObject<DeviceMap>();
    map->SetPluginFile(token, path, 1, 0);
    map->SetAudioOutputChannels(token, kLayoutStereo, 0);
    map->SetAudioInputChannels(token, kLayoutStereo, 0);
    return map;
  };
  auto add = [&](int level, DeviceMap* map, std::int32_t latency) {
    Track* t = Add(level);
    t->SetFaderControls(token, true, true, 0, kMinLevel, 0);
    if (map != nullptr) {
      t->SetDeviceMap(token, map);
      devices.push_back(std::make_unique<LatencyTestDevice>(2, 2, latency));
      instances.byTrack[t] = devices.back().get();
    }
    return t;
  };
  Track* delayed = add(1, plugin(L"late.dll"), 512);
  Track* dry = add(1, nullptr, 0);
  Track* subgroup = add(1, plugin(L"bus.dll"), 512);
  subgroup->SetGroupTrack(token, true);
  Track* nested = add(2, nullptr, 0);

  std::vector<std::int16_t> click(64, 0);
  click[0] = 16384;  // 0.5
  Sound* sound = NewSound({click, click});
  constexpr std::int64_t kAt = 30000;
  for (Track* t : {delayed, dry, nested}) PlaceSound(kAt, sound, 0, 64, t);
  Rebuild();
  ASSERT_EQ(core.MaximumLatency(), 512);
  PlayArrangement();
  std::vector<float> left, right;
  RenderBoth(kAt + 2000, left, right);
  EXPECT_EQ(left[std::size_t(kAt)], 1.5f);
  for (std::size_t i = 0; i < left.size(); ++i)
    if (i != std::size_t(kAt)) {
      ASSERT_EQ(left[i], 0.0f) << "frame " << i;
    }
}

}  // namespace
