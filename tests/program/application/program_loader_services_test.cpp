#include "program/application/program_loader_services.h"

#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/vst_host.h"
#include "core/text/utf8.h"
#include "engine/playback/playback_engine.h"
#include "model/devices/preset.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/model/copying/copy_fixtures.h"
#include "tests/support/wait_until.h"

using namespace tarvik_test;

namespace {

// The program's loader services over a real engine, library and loader,
// with the test thread as the GUI thread.
class ProgramLoaderServicesTest : public TwoProjectsTest {
 protected:
  ProgramLoaderServicesTest() {
    services.SetEngine(&engine);
    arrangement = AddArrangement(*a);
    definition = AddDefinition(*a, L"Synth");
  }
  ~ProgramLoaderServicesTest() override {
    if (!token.IsHeld()) token.AcquireExclusive();
    token.Release();
    loader.ClearForExit();
    PumpUntilIdle();
    token.AcquireExclusive();
    engine.Core().SetInstances(nullptr);
  }

  // Under Wine the build's Unix path of the DLL in its drive form (Z:\...):
  // the program loads plug-ins only from full local paths.
  DeviceMap* AddPluginMap(const char* path, TestPluginKind kind) {
    DeviceMap* map = AddMap(*a, L"Synth", definition);
    std::wstring file = FromUtf8(path);
#ifdef _WIN32
    if (!file.empty() && file.front() == L'/') file = L"Z:" + file;
    for (wchar_t& c : file)
      if (c == L'/') c = L'\\';
#endif
    map->SetPluginFile(token, file, VstFourCharCode('T', 's', 't', static_cast<char>('0' + kind)), 0);
    map->SetMidiOutputChannel(token, 2);
    return map;
  }
  // Lets the loader's pass run to its end.
  void Reload() {
    loader.SetArrangement(token, arrangement);
    loader.PostReload();
    token.Release();
    EXPECT_TRUE(PumpUntilIdle());
    token.AcquireExclusive();
  }
  bool PumpUntilIdle() {
    return WaitUntil(
        [&] {
          SignalQueue::DeliverPending();
          return !loader.IsBusy() && loader.IdleEvent().Wait(0);
        },
        20000);
  }

  VstHost host{"Tester", "Tarvik"};
  InstanceLibrary library;
  PlaybackEngine engine;
  ProgramLoaderServices services{nullptr, nullptr, nullptr};
  InstanceLoader loader{services};
  ProgramRoutingInstances instances{loader, library, engine};
  Arrangement* arrangement = nullptr;
  DeviceDefinition* definition = nullptr;
};

// The note is held on the synth while the track's device becomes another
// plug-in: releasing the synth must leave the engine nothing that points
// into it, so that ending the note afterwards touches no freed port.
TEST_F(ProgramLoaderServicesTest, ANoteHeldOnAReleasedInstanceEndsWithoutItsPort) {
  DeviceMap* synthMap = AddPluginMap(MIDI_DLL, kTestMidi);
  Track* track = AddTrack(*arrangement, 0, synthMap);
  Reload();
  HostedDevice* synth = loader.FindInstance(token, *track);
  ASSERT_NE(synth, nullptr);
  ASSERT_NE(synth->Port(), nullptr);

  RenderCore& core = engine.Core();
  core.AuditionNote(token, *track, *synthMap, 60, 100, 64, 0);
  ASSERT_EQ(core.Audition().deviceNode, static_cast<StreamBuffer*>(synth->Port()));
  ASSERT_TRUE(core.Audition().held);

  track->SetDeviceMap(token, AddPluginMap(GAIN_DLL, kTestGain));
  Reload();
  ASSERT_NE(loader.FindInstance(token, *track), nullptr);
  EXPECT_EQ(core.Audition().deviceNode, nullptr);
  core.ReleaseAuditionNote(0);
}

// A load and a release each tell the engine that its routing changed, so
// that delay compensation takes the new instance's latency.
TEST_F(ProgramLoaderServicesTest, TheEngineHearsEveryLoadAndRelease) {
  int heard = 0;
  SignalCallback counter{&heard, [](void* owner) { ++*static_cast<int*>(owner); }};
  counter.ConnectTo(loader.InstancesChanged);
  Track* track = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, kTestGain));
  EXPECT_FALSE(engine.RoutingChangedFlag());
  Reload();
  ASSERT_NE(loader.FindInstance(token, *track), nullptr);
  EXPECT_TRUE(engine.RoutingChangedFlag());
  EXPECT_EQ(heard, 1);
  track->SetDeviceMap(token, AddPluginMap(MIDI_DLL, kTestMidi));
  Reload();
  EXPECT_EQ(heard, 3);  // the release, then the load
}

// The chase of a program preset asks the instance for it; the loader,
// woken by the request, hands it to the plug-in.
TEST_F(ProgramLoaderServicesTest, AChasedProgramWakesTheLoader) {
  DeviceMap* map = AddPluginMap(GAIN_DLL, kTestGain);
  Track* track = AddTrack(*arrangement, 0, map);
  Preset* bank = AddPreset(*definition, L"Own bank", preset_kind::kLocalBank);
  track->SetPreset(token, AddPreset(*bank, L"Program 2", preset_kind::kPluginProgram, {}, 1));
  Reload();
  HostedDevice* instance = loader.FindInstance(token, *track);
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(instance->GetProgram(), 1);

  Preset* third = AddPreset(*bank, L"Program 3", preset_kind::kPluginProgram, {}, 2);
  engine.Core().ChasePresetOnDevice(token, *instance, *track, *map, third);
  token.Release();
  EXPECT_TRUE(PumpUntilIdle());
  token.AcquireExclusive();
  EXPECT_EQ(instance->GetProgram(), 2);
  EXPECT_EQ(instance->PendingProgram(), -1);
}

// A renamed program renames its preset in the track's bank; the bank keeps
// one program preset per program of the plug-in.
TEST_F(ProgramLoaderServicesTest, BankPresetsFollowThePluginsProgramNames) {
  Track* track = AddTrack(*arrangement, 0, AddPluginMap(GAIN_DLL, kTestGain));
  Preset* bank = AddPreset(*definition, L"Bank", preset_kind::kPluginBankState);
  AddPreset(*bank, L"Old name", preset_kind::kPluginProgram, {}, 0);
  AddPreset(*bank, L"Past the last", preset_kind::kPluginProgram, {}, 5);
  track->SetPreset(token, bank);
  Reload();
  HostedDevice* instance = loader.FindInstance(token, *track);
  ASSERT_NE(instance, nullptr);

  token.Release();
  {
    HostedDeviceLock hold(*instance);
    instance->SetProgramName(L"Warm pad");
  }
  SignalQueue::DeliverPending();
  token.AcquireExclusive();
  std::vector<std::pair<std::int32_t, std::wstring>> programs;
  for (DatabaseObject* found = bank->FindFirst(ObjectType::Preset); found != nullptr;
       found = DatabaseObject::FindNext(bank, found))
    programs.emplace_back(static_cast<Preset*>(found)->GetProgramNumber(), found->GetName());
  const std::vector<std::pair<std::int32_t, std::wstring>> expected = {
      {0, L"Warm pad"}, {1, L"Second"}, {2, L"Third"}};
  EXPECT_EQ(programs, expected);
}

}  // namespace

namespace {

TEST(ProgramLoaderServicesGate, AnUnscannedPluginLoadsOnlyAfterTheYesAskedOutsideThePass) {
  ProgramLoaderServices services({}, {}, nullptr);
  EXPECT_TRUE(services.MayLoadPlugin(L"D:\\Other\\Fx.dll", 7)) << "without the gate every local file loads";
  ScannedPlugins scanned;
  scanned.Add(L"C:\\VST2\\Known.dll", 1);
  std::vector<std::wstring> asked;
  int retries = 0;
  services.SetPluginGate({[&]() -> const ScannedPlugins& { return scanned; },
                          [&](const std::wstring& path) {
                            asked.push_back(path);
                            return true;
                          },
                          [&] { ++retries; },
                          {}});
  EXPECT_TRUE(services.MayLoadPlugin(L"C:\\VST2\\Known.dll", 1));
  EXPECT_FALSE(services.MayLoadPlugin(L"\\\\host\\share\\Fx.dll", 7));
  EXPECT_FALSE(services.MayLoadPlugin(L"D:\\Other\\Fx.dll", 7)) << "held back until answered";
  EXPECT_TRUE(asked.empty()) << "not asked inside the loader's pass";
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"D:\\Other\\Fx.dll"}));
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(services.MayLoadPlugin(L"D:\\Other\\Fx.dll", 7));
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked.size(), 1u);
}

}  // namespace

namespace {

TEST(ProgramLoaderServicesGate, TheQuestionWaitsForTheTickAfterAModalDialogOrMenuClosed) {
  Signal tick;
  ProgramLoaderServices services({}, {}, &tick);
  const ScannedPlugins scanned;
  bool modalRuns = true;
  int asked = 0;
  services.SetPluginGate({[&]() -> const ScannedPlugins& { return scanned; },
                          [&](const std::wstring&) {
                            ++asked;
                            return false;
                          },
                          {}, [&] { return !modalRuns; }});
  EXPECT_FALSE(services.MayLoadPlugin(L"D:\\Other\\Fx.dll", 7));
  SignalQueue::DeliverPending();
  tick.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked, 0) << "not while the dialog runs";
  modalRuns = false;
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked, 0) << "only a tick asks again";
  tick.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked, 1);
  tick.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked, 1) << "the answered question does not come back";
  EXPECT_FALSE(services.MayLoadPlugin(L"D:\\Other\\Fx.dll", 7)) << "the answer was no";
}

}  // namespace
