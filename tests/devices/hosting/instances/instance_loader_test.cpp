#include "devices/hosting/instances/instance_loader.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "devices/hosting/state/plugin_state.h"

#include "tests/devices/hosting/instances/loader_test_fixture.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

using namespace tarvik_test;

namespace {

class LoaderPassTest : public InstanceLoaderTest {
 protected:
  // Delivers a while longer: a pass that starts after the loader reported
  // itself idle reaches its hand-over at once, which counts it.
  void DeliverUntilAHandOverWhileIdle(const std::atomic<int>& handOversWhileIdle) {
    WaitUntil(
        [&] {
          SignalQueue::DeliverPending();
          return handOversWhileIdle > 0;
        },
        200);
  }
  // Sets the loader to the arrangement and runs the pass with a restart
  // while the loader waits in the first load's hand-over: the gate holds it
  // there until after the delivery that ran the load, so the restart comes
  // before the pass looks again. True when the restart came.
  bool LoadWithARestartInTheFirstLoad(const std::atomic<int>& loads) {
    services.gateHandOvers = true;
    loader.SetArrangement(token, arrangement);
    token.Release();
    bool restarted = false;
    EXPECT_TRUE(PumpUntilIdle([&] {
      if (restarted || loads == 0) return;
      restarted = true;
      arrangement->StructureChanged.Emit();
    }));
    services.gateHandOvers = false;
    token.AcquireExclusive();
    return restarted;
  }
};

TEST_F(LoaderPassTest, TracksWithOneSharingKeyShareOneLoad) {
  DeviceMap* shared = AddPluginMap(GAIN_DLL, 0);
  Track* first = AddTrack(*arrangement, 0, shared);
  Track* second = AddTrack(*arrangement, 0, shared);
  Track* ownKey = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 1));
  Track* plain = AddTrack(*arrangement);
  LoadArrangement();

  HostedDevice* instance = InstanceOf(*first);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(InstanceOf(*second), instance);
  EXPECT_EQ(instance->UseCount(), 2);
  EXPECT_EQ(ProbeOf(*instance).entryCalls, 2);  // this one and the key-1 instance
  ASSERT_NE(InstanceOf(*ownKey), nullptr);
  EXPECT_NE(InstanceOf(*ownKey), instance);
  EXPECT_EQ(InstanceOf(*plain), nullptr);
  EXPECT_EQ(library.Instances().size(), 2u);
  const InstanceSlot* slot = loader.FindSlot(token, *first);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->missing);
  EXPECT_FALSE(slot->failed);
}

TEST_F(LoaderPassTest, AMappingChangeReleasesTheOldInstanceBeforeLoadingTheNew) {
  struct Case {
    const char* name;
    const char* path;
    std::int32_t key;
    TestPluginKind kind;
  };
  const Case cases[] = {{"another plug-in", MIDI_DLL, 0, kTestMidi}, {"another key", GAIN_DLL, 5, kTestGain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track* track = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 0));
    LoadArrangement();
    HostedDevice* before = InstanceOf(*track);
    ASSERT_NE(before, nullptr);
    services.instancesAtRelease.clear();

    track->SetDeviceMap(token, AddPluginMap(c.path, c.key, c.kind));
    loader.PostReload();
    token.Release();
    EXPECT_TRUE(PumpUntilIdle());
    token.AcquireExclusive();

    HostedDevice* after = InstanceOf(*track);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Key(), c.key);
    EXPECT_EQ(after->GetUniqueId(), TestPluginId(c.kind));
    EXPECT_EQ(services.instancesAtRelease, std::vector<std::size_t>{1});  // the new one was not loaded yet
    EXPECT_EQ(library.Instances().size(), 1u);
    track->DeleteSelf(token);
    loader.PostReload();
    token.Release();
    EXPECT_TRUE(PumpUntilIdle());
    token.AcquireExclusive();
    EXPECT_TRUE(library.Instances().empty());
  }
}

TEST_F(LoaderPassTest, GuiDeliveriesStopAfterFiftyMilliseconds) {
  // Every clock reading moves 20 ms on: a delivery may start a fourth
  // load only 60 ms after its first, so it does three at most. Without
  // time passing, one delivery does them all.
  struct Case {
    std::uint32_t clockStep;
    std::vector<std::size_t> loadedAfterEachDelivery;
  };
  const Case cases[] = {{20, {3, 6, 8}}, {0, {8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clockStep);
    Arrangement* played = AddArrangement(*a);
    for (std::int32_t key = 0; key < 8; ++key) AddTrack(*played, 0, AddPluginMap(GAIN_DLL, key));
    SignalQueue::DeliverPending();  // the structure rebuild of the new tracks, which would restart the pass
    services.clockStep = c.clockStep;
    services.gateHandOvers = true;
    loader.SetArrangement(token, played);
    token.Release();
    std::vector<std::size_t> loaded;
    EXPECT_TRUE(PumpUntilIdle([&] {
      const std::size_t count = library.Instances().size();
      if (count != 0 && (loaded.empty() || loaded.back() != count)) loaded.push_back(count);
    }));
    services.gateHandOvers = false;
    token.AcquireExclusive();
    EXPECT_EQ(loaded, c.loadedAfterEachDelivery);
    loader.SetArrangement(token, nullptr);
    token.Release();
    EXPECT_TRUE(PumpUntilIdle());
    token.AcquireExclusive();
  }
}

TEST_F(LoaderPassTest, ARestartInMidPassLosesNoSlotAndLoadsNothingTwice) {
  std::vector<Track*> tracks;
  for (std::int32_t key = 0; key < 7; ++key) tracks.push_back(AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, key)));
  services.clockStep = 20;
  loader.SetArrangement(token, arrangement);
  token.Release();
  bool restarted = false;
  EXPECT_TRUE(PumpUntilIdle([&] {
    if (!restarted && !library.Instances().empty()) {
      restarted = true;
      loader.PostReload();
    }
  }));
  token.AcquireExclusive();
  EXPECT_TRUE(restarted);
  std::set<HostedDevice*> instances;
  for (Track* track : tracks) {
    HostedDevice* instance = InstanceOf(*track);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->UseCount(), 1);
    instances.insert(instance);
  }
  EXPECT_EQ(instances.size(), tracks.size());
  EXPECT_EQ(library.Instances().size(), tracks.size());
}

TEST_F(LoaderPassTest, ARequestWhileTheLoaderWakesUpStartsNoPassAfterItReportsIdle) {
  AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 0));
  LoadArrangement();
  token.Release();
  // Every pass hands over at least once; none may do so while the loader
  // reports itself idle.
  std::atomic<int> handOversWhileIdle{0};
  services.onWake = [&] {
    if (!loader.IsBusy()) ++handOversWhileIdle;
  };
  // A request from idle reads the clock under the loader lock, after it
  // woke the loader thread. Holding it there a little lets that thread wake
  // and wait for the lock; a second request then comes before the pass has
  // taken the first.
  std::minstd_rand random(49);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const std::uint32_t holdMs = 1 + static_cast<std::uint32_t>(random() % 3);
    bool armed = true;
    services.onClockRead = [&] {
      if (!std::exchange(armed, false)) return;
      SleepMilliseconds(holdMs);
      loader.PostReload();
    };
    loader.PostReload();
    services.onClockRead = nullptr;
    EXPECT_FALSE(armed);
    EXPECT_TRUE(PumpUntilIdle());
  }
  // A pass left over by a stale wake-up would show here.
  DeliverUntilAHandOverWhileIdle(handOversWhileIdle);
  EXPECT_EQ(handOversWhileIdle, 0);
  services.onWake = nullptr;
  token.AcquireExclusive();
}

// A program or state requested while a pass runs gets a pass of its own;
// the loader stays busy until that one ends.
TEST_F(LoaderPassTest, AStateRequestDuringAPassKeepsTheLoaderBusyForTheNextOne) {
  AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 0));
  LoadArrangement();
  token.Release();
  std::atomic<int> handOvers{0};
  std::atomic<int> handOversWhileIdle{0};
  services.onWake = [&] {
    if (++handOvers == 1) loader.PostStateRequest();
    if (!loader.IsBusy()) ++handOversWhileIdle;
  };
  loader.PostReload();
  EXPECT_TRUE(PumpUntilIdle());
  DeliverUntilAHandOverWhileIdle(handOversWhileIdle);
  EXPECT_GE(handOvers, 2);
  EXPECT_EQ(handOversWhileIdle, 0);
  services.onWake = nullptr;
  token.AcquireExclusive();
}

// A mapping may name another id than the plug-in reports (none stored, or
// the file changed): its instance is still the one the mapping asked for,
// so a later pass, such as a state request's, keeps it.
TEST_F(LoaderPassTest, AnInstanceWhoseIdDiffersFromTheMappingsIsKeptByLaterPasses) {
  const std::int32_t storedIds[] = {0, TestPluginId(kTestMidi)};
  std::vector<Track*> tracks;
  for (std::int32_t key = 0; key < 2; ++key) {
    DeviceMap* map = AddPluginMap(GAIN_DLL, key);
    map->SetPluginFile(token, FromUtf8(GAIN_DLL), storedIds[key], key);
    tracks.push_back(AddTrack(*arrangement, 0, map));
  }
  LoadArrangement();
  std::vector<HostedDevice*> instances;
  for (Track* track : tracks) {
    instances.push_back(InstanceOf(*track));
    ASSERT_NE(instances.back(), nullptr);
  }
  const int entries = ProbeOf(*instances[0]).entryCalls;
  token.Release();
  loader.PostStateRequest();
  EXPECT_TRUE(PumpUntilIdle());
  token.AcquireExclusive();
  for (std::size_t i = 0; i < tracks.size(); ++i) EXPECT_EQ(InstanceOf(*tracks[i]), instances[i]) << i;
  EXPECT_EQ(ProbeOf(*instances[0]).entryCalls, entries) << "nothing loaded again";
}

// A file the load gate turns away is never loaded: the track is marked as
// not loaded, later passes do not ask again, a retry does.
TEST_F(LoaderPassTest, AFileTheGateRefusesLoadsNothingAndIsAskedAgainOnlyOnRetry) {
  DeviceMap* refused = AddPluginMap(GAIN_DLL, 0);
  Track* track = AddTrack(*arrangement, 0, refused);
  Track* allowed = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 1));
  int asked = 0;
  services.mayLoad = [&](const std::wstring&, std::int32_t) { return ++asked > 1; };  // the first is refused
  LoadArrangement();
  const int refusedTracks = (InstanceOf(*track) == nullptr) + (InstanceOf(*allowed) == nullptr);
  EXPECT_EQ(refusedTracks, 1);
  Track* without = InstanceOf(*track) == nullptr ? track : allowed;
  const InstanceSlot* slot = loader.FindSlot(token, *without);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->missing);
  EXPECT_EQ(library.Instances().size(), 1u);
  EXPECT_EQ(asked, 2);

  token.Release();
  loader.PostStateRequest();
  EXPECT_TRUE(PumpUntilIdle());
  EXPECT_EQ(asked, 2) << "no new question without a retry";
  loader.PostReload();
  EXPECT_TRUE(PumpUntilIdle());
  token.AcquireExclusive();
  EXPECT_EQ(asked, 3);
  EXPECT_NE(InstanceOf(*without), nullptr) << "allowed on the retry";
}

TEST_F(LoaderPassTest, UnloadedTracksAndAClearedArrangementReleaseTheirInstances) {
  Track* track = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 0));
  track->SetBounceEnabled(token, true);
  track->SetUnloadWhenBounced(token, true);
  LoadArrangement();
  ASSERT_NE(InstanceOf(*track), nullptr);

  for (bool bounced : {true, false}) {
    SCOPED_TRACE(bounced ? "bounced" : "playing again");
    track->SetBouncePlayback(token, bounced);
    arrangement->RebuildTrackStructure(token);
    ASSERT_EQ(track->Derived().unloaded, bounced);
    token.Release();
    EXPECT_TRUE(PumpUntilIdle());
    token.AcquireExclusive();
    EXPECT_EQ(InstanceOf(*track) == nullptr, bounced);
    EXPECT_EQ(library.Instances().size(), bounced ? 0u : 1u);
  }

  loader.SetArrangement(token, nullptr);
  token.Release();
  EXPECT_TRUE(PumpUntilIdle());
  token.AcquireExclusive();
  EXPECT_EQ(loader.FindSlot(token, *track), nullptr);
  EXPECT_TRUE(library.Instances().empty());
}

// Counts the loads the loader starts ("Loading {}").
class LoaderLoadCounter : public Signal {
 public:
  explicit LoaderLoadCounter(InstanceLoader& loader) : loader_(loader) {
    SetPriority(kImmediate);
    ConnectTo(loader.ProgressChanged);
  }
  void Notify() override {
    const std::wstring text = loader_.ProgressText();
    if (text.rfind(L"Loading ", 0) == 0 && text != L"Loading presets") ++loads;
  }
  std::atomic<int> loads{0};

 private:
  InstanceLoader& loader_;
};

TEST_F(LoaderPassTest, AFailedLoadLeavesTheSlotMissingAndIsTriedAgainOnRequest) {
  LoaderLoadCounter counter(loader);
  Track* track = AddTrack(*arrangement, 0, AddPluginMap("no-such-plugin.dll", 0));
  LoadArrangement();
  InstanceSlot* slot = loader.FindSlot(token, *track);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->instance, nullptr);
  EXPECT_TRUE(slot->missing);
  // The pass's own track signals rebuild the structure, which requests
  // another pass; that one leaves the failed slot alone.
  EXPECT_EQ(counter.loads, 1);

  loader.PostReload();
  token.Release();
  EXPECT_TRUE(PumpUntilIdle());
  token.AcquireExclusive();
  EXPECT_EQ(counter.loads, 2);
  ASSERT_NE(loader.FindSlot(token, *track), nullptr);
  EXPECT_TRUE(loader.FindSlot(token, *track)->missing);
}

TEST_F(LoaderPassTest, ARestartRightAfterAFailedLoadStillMarksTheSlotMissing) {
  LoaderLoadCounter counter(loader);
  Track* track = AddTrack(*arrangement, 0, AddPluginMap("no-such-plugin.dll", 0));
  SignalQueue::DeliverPending();  // the structure rebuild of the new track
  EXPECT_TRUE(LoadWithARestartInTheFirstLoad(counter.loads));
  EXPECT_EQ(counter.loads, 1);
  const InstanceSlot* slot = loader.FindSlot(token, *track);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->instance, nullptr);
  EXPECT_TRUE(slot->missing);
}

// A track saved with its plug-in's editor open gets the editor once its
// instance is there, also when a restart cuts the pass short right after
// the load (the next pass then finds nothing else to do).
TEST_F(LoaderPassTest, ARestartRightAfterTheLoadStillOpensTheEditorOfATrackSavedWithItOpen) {
  LoaderLoadCounter counter(loader);
  Track* track = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 0));
  track->SetEditorOpen(true);
  SignalQueue::DeliverPending();
  EXPECT_TRUE(LoadWithARestartInTheFirstLoad(counter.loads));
  EXPECT_EQ(counter.loads, 1);
  EXPECT_NE(InstanceOf(*track), nullptr);
  EXPECT_EQ(services.editorShows, 1) << "the editor opened once";
}

TEST_F(LoaderPassTest, TheLoadingDialogShowsAtOnceForLoadsElseAfterOneHundredMilliseconds) {
  struct Case {
    const char* name;
    bool loads;
    std::uint32_t tickAfterMs;
    int shows;
  };
  const Case cases[] = {{"plug-ins to load", true, 0, 1},
                        {"nothing to load, short", false, 100, 0},
                        {"nothing to load, slow", false, 101, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.dialogShows = 0;
    Arrangement* played = AddArrangement(*a);
    if (c.loads) AddTrack(*played, 0, AddPluginMap(GAIN_DLL, 0));
    const std::uint32_t start = services.now;
    const int wakes = services.wakes;
    loader.SetArrangement(token, played);
    token.Release();
    // The pass waits for the GUI thread at its first hand-over.
    EXPECT_TRUE(WaitUntil([&] { return services.wakes > wakes; }));
    services.now = start + c.tickAfterMs;
    services.tick.Emit();
    EXPECT_TRUE(PumpUntilIdle());
    token.AcquireExclusive();
    EXPECT_EQ(services.dialogShows, c.shows);
    EXPECT_EQ(loader.LoadDialog(), nullptr);  // hidden and deleted at the end of the pass
  }
}

TEST_F(LoaderPassTest, TheTrackStateAndProgramReachThePluginAfterLoading) {
  Track* track = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, 0));
  Preset* bank = AddPreset(*definition, L"Own bank", preset_kind::kLocalBank);
  Preset* second = AddPreset(*bank, L"Program 2", preset_kind::kPluginProgram, {}, 1);
  track->SetPreset(token, second);
  PluginState state;
  ASSERT_TRUE(state.InitBankParameters(TestPluginId(kTestGain), 1, 3, 4));
  for (int i = 0; i < 12; ++i) state.Values()[i] = 0.125f * float(i % 4 + 1);
  for (int i = 0; i < 3; ++i) state.SetProgramName(i, i == 1 ? "Warm pad" : "Other");
  const std::vector<std::uint8_t> blob = state.Serialize();
  track->LoadPluginState(token, blob.data(), blob.size());
  LoadArrangement();

  HostedDevice* instance = InstanceOf(*track);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetProgram(), 1);
  EXPECT_EQ(instance->GetParameter(1), 0.25f);
  EXPECT_EQ(instance->lastPresetId, bank->GetId());
  EXPECT_EQ(instance->PendingState(), nullptr);
  instance->UpdateProgramNames();
  EXPECT_EQ(loader.GetObjectDisplayName(token, *track, second), L"Warm pad");  // the name in the plug-in
  EXPECT_EQ(loader.GetObjectDisplayName(token, *track, bank), L"Own bank");
}

TEST_F(LoaderPassTest, ANegativeKeyLoadsAnUnsharedInstanceWithTheMappingsLayouts) {
  struct Case {
    std::int32_t key;
    ChannelLayout input, output;
  };
  const Case cases[] = {{-1, channel_layout::kStereo, channel_layout::kMono},
                        {0, channel_layout::kStereo, channel_layout::kStereo}};  // the plug-in's own
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    DeviceMap* map = AddPluginMap(GAIN_DLL, c.key);
    map->EnableAudio(token);
    map->SetAudioInputChannels(token, channel_layout::kMono, 0);
    map->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    Track* track = AddTrack(*arrangement, 0, map);
    LoadArrangement();
    HostedDevice* instance = InstanceOf(*track);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Key(), c.key);
    // The mapping's output feeds the plug-in's input.
    EXPECT_EQ(instance->Module()->InputLayout(), c.input);
    EXPECT_EQ(instance->Module()->OutputLayout(), c.output);
    track->DeleteSelf(token);
  }
}

}  // namespace
