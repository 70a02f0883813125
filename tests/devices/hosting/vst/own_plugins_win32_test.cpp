// Our three effects through the host: load, configure, process, save the
// state and get the same sound back from a fresh instance.
#include <cstring>

#include "core/signals/signal_queue.h"
#include "devices/hosting/state/plugin_state.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

namespace {

struct OwnPlugin {
  const char* name;
  const char* path;
};

const OwnPlugin kOwnPlugins[] = {{"Ambrel", AMBREL_DLL}, {"Fenwa", FENWA_DLL}, {"Tolvo", TOLVO_DLL}};

constexpr std::int32_t kFrames = 256;

// Runs blocks of the same signal, longer than the pitch shifter's latency,
// and returns all of their output.
std::vector<float> Render(HostedDevice& device) {
  std::vector<float> out;
  for (std::uint32_t seed = 1; seed <= 32; ++seed) {
    TestBlock input(device.InputCount(), kFrames, seed);
    ProcessBlock(device, input.block);
    const std::vector<float> block = OutputsOf(device, kFrames);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// Moves every parameter away from its default so that a lost state shows.
void Vary(HostedDevice& device) {
  for (std::int32_t i = 0; i < device.GetParameterCount(); ++i)
    device.SetParameter(i, std::fmod(device.GetParameter(i) + 0.37f + 0.11f * float(i % 5), 1.0f));
}

std::unique_ptr<VstPluginInstance> Configured(VstHost& host, const char* path, FakeEngine& engine) {
  auto instance = OpenInstance(host, path);
  if (instance != nullptr) instance->Configure(&engine, kFloat32, kLayoutStereo, kLayoutStereo);
  return instance;
}

void ExpectStateGivesTheSameSound(const OwnPlugin& plugin, bool bank) {
  SCOPED_TRACE(std::string(plugin.name) + (bank ? " bank" : " program"));
  VstHost host("Vendor", "Product");
  FakeEngine engine;
  engine.block = kFrames;
  auto source = Configured(host, plugin.path, engine);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsOwnPlugin());
  EXPECT_EQ(source->GetVersion(), 1000);
  Vary(*source);

  PluginState state;
  std::int64_t size = 0;
  const bool captured = bank ? source->GetBankState(state, size, std::int64_t(1) << 30)
                             : source->GetProgramState(state, size, std::int64_t(1) << 30);
  ASSERT_TRUE(captured);
  const std::vector<std::uint8_t> blob = state.Serialize();
  PluginState stored;
  stored.Parse(blob.data(), blob.size(), L"Stored");
  ASSERT_TRUE(stored.IsUsable());

  auto restored = Configured(host, plugin.path, engine);
  ASSERT_NE(restored, nullptr);
  ASSERT_TRUE(restored->RequestState(stored));
  restored->ApplyPendingChanges();
  for (std::int32_t i = 0; i < source->GetParameterCount(); ++i)
    EXPECT_EQ(restored->GetParameter(i), source->GetParameter(i)) << "parameter " << i;

  // Fresh instances on both sides, so that both start from the same history.
  auto reference = Configured(host, plugin.path, engine);
  ASSERT_NE(reference, nullptr);
  PluginState again;
  ASSERT_TRUE(bank ? source->GetBankState(again, size, std::int64_t(1) << 30)
                   : source->GetProgramState(again, size, std::int64_t(1) << 30));
  ASSERT_TRUE(reference->RequestState(again));
  reference->ApplyPendingChanges();
  const std::vector<float> expected = Render(*reference);
  const std::vector<float> actual = Render(*restored);
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0) << "bit-identical output";
  bool sounds = false;
  for (float sample : actual) sounds = sounds || sample != 0.0f;
  EXPECT_TRUE(sounds);
  EXPECT_FALSE(restored->IsFailed());
}

TEST(OwnPlugins, ProgramStateSavedByTheHostGivesTheSameSound) {
  for (const OwnPlugin& plugin : kOwnPlugins) ExpectStateGivesTheSameSound(plugin, false);
}

TEST(OwnPlugins, BankStateSavedByTheHostGivesTheSameSound) {
  for (const OwnPlugin& plugin : kOwnPlugins) ExpectStateGivesTheSameSound(plugin, true);
}

TEST(OwnPlugins, SilentBlocksReachOurPlugInsAsNullInputs) {
  for (const OwnPlugin& plugin : kOwnPlugins) {
    SCOPED_TRACE(plugin.name);
    VstHost host("Vendor", "Product");
    FakeEngine engine;
    engine.block = kFrames;
    auto instance = Configured(host, plugin.path, engine);
    ASSERT_NE(instance, nullptr);
    TestBlock silent(2, kFrames);
    silent.block.silent = 1;
    ProcessBlock(*instance, silent.block);
    EXPECT_FALSE(instance->IsFailed());
  }
}

TEST(OwnPlugins, TolvosLatencyFollowsEveryRateItIsConfiguredFor) {
  VstHost host("Vendor", "Product");
  auto tolvo = OpenInstance(host, TOLVO_DLL);  // opened at 48 kHz, reporting its latency as it resumes
  ASSERT_NE(tolvo, nullptr);
  EXPECT_EQ(tolvo->GetLatency(), 2547);
  int reports = 0;
  SignalCallback latency(&reports, [](void* owner) { ++*static_cast<int*>(owner); });
  latency.SetPriority(Signal::kImmediate);
  latency.ConnectTo(tolvo->LatencyChanged);
  FakeEngine engine;
  engine.block = kFrames;
  struct Case {
    std::int32_t rate;
    std::int32_t latency;
  };
  for (const Case& c : {Case{44100, 2342}, Case{96000, 5062}, Case{32000, 1708}, Case{48000, 2547}}) {
    engine.rate = c.rate;
    tolvo->Configure(&engine, kFloat32, 0, 0);
    SignalQueue::DeliverPending();
    EXPECT_EQ(tolvo->GetLatency(), c.latency) << c.rate;
  }
  EXPECT_EQ(reports, 4);
}

}  // namespace
