// Delay compensation: the five values per track, device-group alignment,
// the devices' time offsets, the core's maximum latency and lead, and a
// click played through differently delayed paths that meets at one frame.

#include <gtest/gtest.h>

#include <array>

#include "tests/engine/playback/routing_test_rig.h"

using namespace tarvik_test;

namespace {

using Delays = std::array<std::int32_t, Track::kDelayValues>;  // total, send, sound, event, fader

class DelayCompensationTest : public RoutingTest {
 protected:
  Delays DelaysOf(const Track* track) const {
    Delays d{};
    for (int i = 0; i < Track::kDelayValues; ++i) d[std::size_t(i)] = track->delayValues[RenderCoreBase::kOffline][i];
    return d;
  }
};

TEST_F(DelayCompensationTest, APluginTrackLagsByItsDeviceLatency) {
  struct Case {
    const char* what;
    std::int32_t arrangementRate;
    bool bounce;
    Delays delays;
  };
  // 512 frames at 44.1 kHz are 11609.98 µs, rounded up. A bounce-enabled
  // track takes the device's returned audio, so its sound has no lag.
  for (const Case& c : {Case{"plain", 44100, false, {512, 512, 512, 512, 0}},
                        Case{"bounce", 44100, true, {512, 512, 0, 512, 0}},
                        Case{"rate 0", 0, false, {512, 512, 512, 512, 0}}}) {
    arrangement->SetSampleRate(token, c.arrangementRate);
    AddMasterGroup();
    Track* track = AddAudioTrack(1, PluginMap(L"late.dll", kLayoutStereo, kLayoutStereo));
    track->SetBounceEnabled(token, c.bounce);
    LatencyTestDevice* device = Plug(track, 512);
    SignalProbe changed(track->DelayChanged);
    Rebuild();
    EXPECT_EQ(DelaysOf(track), c.delays) << c.what;
    EXPECT_EQ(changed.count, 1) << c.what;
    EXPECT_EQ(core.MaximumLatency(), 512) << c.what;
    const std::int32_t rate = arrangement->EffectiveSampleRate();
    ASSERT_GT(rate, 0) << c.what;
    const std::int64_t exact = 512 * std::int64_t(1000000) / rate;
    EXPECT_EQ(core.Lead(), exact * rate / 1000000 == 512 ? exact : exact + 1) << c.what;
    if (c.arrangementRate == 44100) {
      EXPECT_EQ(core.Lead(), 11610) << c.what;
    }
    EXPECT_EQ(device->publishedOffset, 512) << c.what;
    EXPECT_EQ(device->configureCalls, 1) << c.what;
    Rebuild();
    EXPECT_EQ(changed.count, 1) << c.what;  // nothing changed
    core.ClearRouting(token);
    while (Track* t = arrangement->LastListedTrack()) t->DeleteSelf(token);
    instances.byTrack.clear();
  }
}

TEST_F(DelayCompensationTest, TracksOfOneDeviceAreAlignedInASecondPass) {
  // Two mappings of one plug-in file form a device group; the finder hands
  // them devices of latency 0 and 256.
  auto* definition = MakeObject<DeviceDefinition>();
  auto sharedMap = [&] {
    DeviceMap* map = MakeObject<DeviceMap>();
    map->SetDeviceDefinition(token, definition);
    map->SetPluginFile(token, L"shared.dll", 1, 0);
    map->SetAudioOutputChannels(token, kLayoutStereo, 0);
    map->SetAudioInputChannels(token, kLayoutStereo, 0);
    return map;
  };
  Track* first = AddAudioTrack(0, sharedMap());
  Track* second = AddAudioTrack(0, sharedMap());
  Plug(first, 0);
  Plug(second, 256);
  arrangement->RebuildTrackStructure(token);
  ASSERT_EQ(first->Derived().deviceGroup, 1);
  ASSERT_EQ(second->Derived().deviceGroup, 1);
  core.Rebuild(token);
  // The first pass raises the group to the second track's 256; the second
  // lifts the first track's sound path to it and its other values by it.
  EXPECT_EQ(DelaysOf(first), (Delays{256, 256, 256, 256, 256}));
  EXPECT_EQ(DelaysOf(second), (Delays{256, 256, 256, 256, 0}));

  // A group index the arrangement never gave out (a corrupt project) takes
  // no part in the alignment.
  first->MutableDerived().deviceGroup = 7;
  second->MutableDerived().deviceGroup = -3;
  core.Rebuild(token);
  EXPECT_EQ(DelaysOf(first), (Delays{0, 0, 0, 0, 0}));
  EXPECT_EQ(DelaysOf(second), (Delays{256, 256, 256, 256, 0}));
}

TEST_F(DelayCompensationTest, AClickThroughEveryKindOfPathMeetsAtOneFrame) {
  // The group plays into the interface. Inside it: a track through a
  // plug-in of 512 frames, a dry track, a sub-group through a plug-in of
  // 512 frames with a dry track inside, and a track that sends into a
  // plug-in of 256 frames that returns nothing, and goes on past it.
  AddMasterGroup();
  Track* effect = AddAudioTrack(1, PluginMap(L"late.dll", kLayoutStereo, kLayoutStereo));
  Track* dry = AddAudioTrack(1);
  Track* subgroup = AddAudioTrack(1, PluginMap(L"bus.dll", kLayoutStereo, kLayoutStereo));
  subgroup->SetGroupTrack(token, true);
  Track* nested = AddAudioTrack(2);
  Track* sender = AddAudioTrack(1, PluginMap(L"analyser.dll", kLayoutStereo, 0));
  Plug(effect, 512);
  Plug(subgroup, 512);
  Plug(sender, 256, 2, 0);
  Rebuild();
  EXPECT_EQ(DelaysOf(effect)[Track::kDelaySoundPath], 512);
  EXPECT_EQ(DelaysOf(nested)[Track::kDelaySoundPath], 512);
  EXPECT_EQ(DelaysOf(sender)[Track::kDelaySoundPath], 256);
  EXPECT_EQ(DelaysOf(sender)[Track::kDelayFaderPoint], 256);
  EXPECT_EQ(core.MaximumLatency(), 512);

  // Each track's sound starts early by its sound path, as its players do.
  constexpr std::int64_t kClick = 1000;
  for (Track* track : {effect, dry, nested, sender})
    Feed(track, kClick - DelaysOf(track)[Track::kDelaySoundPath], 1.0f);
  const std::vector<float> master = Render(8);
  EXPECT_EQ(master[std::size_t(kClick)], 4.0f);
  for (std::size_t i = 0; i < master.size(); ++i)
    if (i != std::size_t(kClick)) {
      ASSERT_EQ(master[i], 0.0f) << "frame " << i;
    }
}

TEST_F(DelayCompensationTest, ARecordedTrackTakesItsHostsDelays) {
  AddMasterGroup();
  Track* host = AddAudioTrack(1, PluginMap(L"late.dll", kLayoutStereo, kLayoutStereo));
  host->SetGroupTrack(token, true);
  Plug(host, 300);
  Track* recorded = AddAudioTrack(2);
  Rebuild();
  recorded->delayValues[RenderCoreBase::kOffline][Track::kDelayTotal] = 9;
  SignalProbe changed(recorded->DelayChanged);
  core.InheritHostDelay(*recorded);
  EXPECT_EQ(DelaysOf(recorded), (Delays{300, 300, 300, 300, 300}));
  EXPECT_EQ(changed.count, 1);
}

}  // namespace
