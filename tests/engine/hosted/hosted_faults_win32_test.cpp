// Plug-ins that fault while the engine plays them, each kind of fault in
// its own render: one that faults (or overflows its stack) while it is
// opened is never loaded; one that faults in a block, in a state capture, in a parameter call or in
// editor idle is silent from the next block on. Either way the process
// lives and every other track plays on unchanged, with workers and without.
#include <windows.h>
// <windows.h> names CreateEventW so; here it is the model's event factory.
#undef CreateEvent

#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "devices/hosting/state/plugin_state.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/engine/playback/routing_test_rig.h"

namespace tarvik_test {
namespace {

// What faults, and how the program comes to call it: on a thread of its
// own, as the loader's state captures and the GUI's calls do.
struct EngineFault {
  const char* what;
  const char* path;
  void (*call)(VstPluginInstance&);
};

void CaptureState(VstPluginInstance& instance) {
  PluginState state;
  std::int64_t size = 0;
  instance.GetBankState(state, size, std::int64_t(1) << 20);
}

void EditParameter(VstPluginInstance& instance) { instance.SetParameter(0, 0.75f); }

void IdleEditor(VstPluginInstance& instance) {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"editor", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  instance.SetEditorWindow(window, false);
  instance.OpenEditor();
  instance.Idle();
  instance.CloseEditor();
  instance.SetEditorWindow(nullptr, false);
  ::DestroyWindow(window);
}

const EngineFault kEngineFaults[] = {
    {"open", FAULTS_IN_OPEN_DLL, nullptr},
    {"second block", FAULTS_IN_SECOND_BLOCK_DLL, nullptr},
    {"getChunk", FAULTS_IN_GET_CHUNK_DLL, &CaptureState},
    {"setParameter", FAULTS_IN_SET_PARAMETER_DLL, &EditParameter},
    {"editor idle", FAULTS_IN_EDITOR_IDLE_DLL, &IdleEditor},
    {"overflow in open", OVERFLOWS_IN_OPEN_DLL, nullptr},
    {"overflow in small frames in the second block", OVERFLOWS_IN_SECOND_BLOCK_DLL, nullptr},
    {"overflow in 4 KiB frames in the second block", OVERFLOWS_IN_SECOND_BLOCK_LARGE_DLL, nullptr},
    {"overflow in editor idle", OVERFLOWS_IN_EDITOR_IDLE_DLL, &IdleEditor},
};

// Outlives the render core, which the rig closes first.
struct HostedFaultHolder {
  VstHost host{"Tarvik", "Tarvik"};
  std::unique_ptr<VstPluginInstance> gain;
  std::unique_ptr<VstPluginInstance> faulty;
};

class HostedFaultTest : protected HostedFaultHolder,
                        public RoutingTest,
                        public ::testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  // Each track's constant, and what the master carries with and without
  // the faulty track (every plug-in here doubles half of its input back).
  static constexpr float kThroughGain = 0.25f, kThroughFaulty = 0.5f, kDry = 0.125f;
  static constexpr float kAll = kThroughGain + kThroughFaulty + kDry, kOthers = kThroughGain + kDry;

  HostedFaultTest() {
    core.preferences.multiprocessing = std::get<1>(GetParam());
    EXPECT_TRUE(core.OpenOffline(token, kRate, kBlock));
    gain = OpenInstance(host, GAIN_DLL, kFloat32, kRate, kBlock);
    faulty = OpenInstance(host, Fault().path, kFloat32, kRate, kBlock);
    AddMasterGroup();
    Track* throughGain = AddAudioTrack(1, PluginMap(WidePath(GAIN_DLL).c_str(), kLayoutStereo, kLayoutStereo));
    Track* throughFaulty =
        AddAudioTrack(1, PluginMap(WidePath(Fault().path).c_str(), kLayoutStereo, kLayoutStereo));
    Track* dry = AddAudioTrack(1);
    instances.byTrack[throughGain] = gain.get();
    if (faulty != nullptr) instances.byTrack[throughFaulty] = faulty.get();
    Rebuild();
    Feed(throughGain, -1, kThroughGain);
    Feed(throughFaulty, -1, kThroughFaulty);
    Feed(dry, -1, kDry);
  }

  static const EngineFault& Fault() { return kEngineFaults[std::get<0>(GetParam())]; }
};

TEST_P(HostedFaultTest, EveryOtherTrackPlaysOnFromTheNextBlock) {
  ASSERT_NE(gain, nullptr);
  const EngineFault& fault = Fault();
  // The first block without the faulty plug-in's output, and what the
  // master carries from then on.
  int changesAt = 2;
  float carried = kOthers;
  if (faulty == nullptr) {
    carried = kAll;  // it faulted while opened: its track plays as one whose plug-in did not load
  } else if (fault.call == nullptr) {
    changesAt = 1;  // it faults in its second block, which is silent then
  }
  std::vector<float> master = Render(2);
  if (fault.call != nullptr) {
    ASSERT_NE(faulty, nullptr);
    std::thread([&] { fault.call(*faulty); }).join();
  }
  const std::vector<float> after = Render(4);
  master.insert(master.end(), after.begin(), after.end());
  for (std::size_t i = 0; i < master.size(); ++i) {
    const float expected = std::int64_t(i) < changesAt * kBlock ? kAll : carried;
    ASSERT_EQ(master[i], expected) << "frame " << i;
  }
  if (faulty != nullptr) EXPECT_TRUE(faulty->IsFailed());
  EXPECT_FALSE(gain->IsFailed());
}

INSTANTIATE_TEST_SUITE_P(Faults, HostedFaultTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kEngineFaults))), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           std::string name = kEngineFaults[std::get<0>(info.param)].what;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name + (std::get<1>(info.param) ? "_workers" : "_one_thread");
                         });

}  // namespace
}  // namespace tarvik_test
