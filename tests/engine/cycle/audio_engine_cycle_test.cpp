// The audio cycle on a device pair and offline: input to master, position
// publishing, re-entry, overload shedding and its decay, the CPU load.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>

#include "tests/devices/audio/fake_audio_device.h"
#include "tests/engine/cycle/engine_rig.h"

namespace tarvik_test {
namespace {

TEST(AudioEngineOpen, KeepsOnlyDevicesWithChannelsAndNeedsAnOutput) {
  FakeAudioDevice input(L"In", AudioDeviceKind::Mme, 2, 0, 128);
  FakeAudioDevice output(L"Out", AudioDeviceKind::Mme, 0, 2, 512);
  input.usedInputs = 2;
  output.usedOutputs = 2;
  output.outputLatency = 700;
  {
    AudioEngine engine;
    ASSERT_TRUE(engine.OpenDevicePair(&input, &output, 44100, false));
    EXPECT_EQ(engine.InputDevice(), &input);
    EXPECT_EQ(engine.BlockSize(), 512);  // the output's buffer, not the input's
    EXPECT_EQ(engine.DeviceFormat(), kFloat32);
    EXPECT_EQ(engine.OutputLatency(), 700);
    EXPECT_EQ(engine.CyclesPerOverloadStep(), 44100 / (512 * 8) + 1);
    EXPECT_FALSE(engine.OpenDevicePair(&input, &output, 44100, false)) << "a second pair";
    EXPECT_FALSE(engine.RendersOffline());
  }
  EXPECT_EQ(output.closeCalls, 1);
  EXPECT_EQ(input.closeCalls, 1);

  input.usedInputs = 0;  // an input without channels is dropped
  {
    AudioEngine engine;
    ASSERT_TRUE(engine.OpenDevicePair(&input, &output, 48000, false));
    EXPECT_EQ(engine.InputDevice(), nullptr);
    EXPECT_EQ(engine.DeviceFormat(), kInt16);
  }
  {
    AudioEngine engine;
    EXPECT_FALSE(engine.OpenDevicePair(&input, nullptr, 48000, false));
  }
  input.usedInputs = 2;
  input.failOpen = true;
  const int outputOpens = output.openCalls;
  {
    AudioEngine engine;
    EXPECT_FALSE(engine.OpenDevicePair(&input, &output, 48000, false));
    EXPECT_EQ(output.openCalls, outputOpens) << "a failed input leaves the output closed";
  }
  AudioEngine offline;
  ASSERT_TRUE(offline.OpenOffline(44100, 256, false));
  EXPECT_TRUE(offline.RendersOffline());
  EXPECT_EQ(offline.CyclesPerOverloadStep(), 22);
  EXPECT_EQ(offline.WorkerCount(), 0);
}

TEST(AudioEngineCycle, InputFromTheRingReachesTheMasterAndTheOutput) {
  EngineRig rig(48000, 64);
  rig.FeedMasterFromRing();
  for (int i = 0; i < 3; ++i) rig.Cycle();
  for (std::int32_t j = 0; j < 64; ++j) {
    ASSERT_FLOAT_EQ(rig.device.lastOutput[std::size_t(j)], 0.25f) << j;
    ASSERT_FLOAT_EQ(rig.device.lastOutput[std::size_t(64 + j)], 0.5f) << j;
  }
  EXPECT_EQ(rig.engine->StreamPosition(), 3 * 64);
  ASSERT_NE(rig.engine->InputMeter(), nullptr);
  EXPECT_GT(rig.engine->InputMeter()->Channel(1).peak, 0.4f);
}

// A hard-panned mono track mixes into the master as a stereo block whose
// silent side is the sample times 0: -0 for a negative one. Whether the
// master's sum keeps it depends on the order of the mix (a silent source
// adds nothing, +0 turns it into +0): the master gives out +0 instead, so
// that its bytes never depend on that order. Other samples pass unchanged.
TEST(AudioEngineCycle, TheMasterGivesOutNoNegativeZero) {
  EngineRig rig(48000, 64);
  auto panned = std::make_unique<ConstantSource>(std::initializer_list<float>{-0.5f, -0.0f}, 64);
  ASSERT_TRUE(rig.master.Connect(panned.get(), 0, kLayoutStereo, 0, kLayoutStereo));
  rig.sources.push_back(std::move(panned));
  rig.Cycle();
  const std::vector<float> master = rig.MasterOutput();
  const std::vector<float>* outputs[] = {&master, &rig.device.lastOutput};
  for (const std::vector<float>* output : outputs) {
    ASSERT_EQ(output->size(), 128u);
    for (std::size_t i = 0; i < 64; ++i) {
      ASSERT_EQ((*output)[i], -0.5f) << "frame " << i;
      ASSERT_FALSE(std::signbit((*output)[64 + i])) << "frame " << i;
    }
  }
}

TEST(AudioEngineCycle, AReaderHoldingTheCurrentSlotMakesTheCycleSwitchSlots) {
  EngineRig rig(48000, 64);
  rig.Cycle();
  const PositionSlots& slots = rig.engine->Position();
  const std::int32_t held = slots.CurrentSlot();
  slots.Lock(held);
  rig.Cycle();  // publishes position 64 into the other slot
  slots.Unlock(held);
  EXPECT_NE(slots.CurrentSlot(), held);
  EXPECT_EQ(slots.Read().frames, 64);
  slots.Lock(0);
  slots.Lock(1);
  rig.Cycle();  // both busy: nothing published
  slots.Unlock(0);
  slots.Unlock(1);
  EXPECT_EQ(slots.Read().frames, 64);
  rig.Cycle();
  EXPECT_EQ(slots.Read().frames, 192);
}

// 8000 Hz at 256 frames: 4 cycles per overload step.
TEST(AudioEngineOverload, ReentryRaisesTheLevelThatShedsWorkAndDecaysStepByStep) {
  EngineRig rig(8000, 256);
  rig.FeedMasterFromRing();
  auto reentering = std::make_unique<ReenteringSource>(*rig.engine);
  auto device = std::make_unique<DeviceLikeNode>(1, 256);
  auto constant = std::make_unique<ConstantSource>(0.125f, 256);
  ASSERT_TRUE(rig.master.Connect(constant.get(), 0, kLayoutMono, 0, kLayoutMono));
  rig.sources.push_back(std::move(constant));
  ReenteringSource& source = *reentering;
  DeviceLikeNode& node = *device;
  rig.sources.push_back(std::move(reentering));
  rig.sources.push_back(std::move(device));
  ASSERT_TRUE(rig.master.Connect(&source, 0, kLayoutMono, 0, kLayoutMono));
  ASSERT_TRUE(rig.master.Connect(&node, 0, kLayoutStereo, 0, kLayoutStereo));
  const std::int32_t perStep = rig.engine->CyclesPerOverloadStep();
  ASSERT_EQ(perStep, 4);

  source.reentries = 6;
  rig.Cycle();
  EXPECT_EQ(rig.report.counters.callbackReentries.load(), 6);
  EXPECT_GT(rig.engine->CpuLoad(), 0.9f) << "1.0 at the re-entry, eased by the cycle's own figure";
  ASSERT_EQ(rig.engine->OverloadLevel(), 4) << "never above 4";

  int cycles = 1;
  int stampMoves = 0;
  std::int32_t stamp = rig.engine->RecoveryStamp();
  while (rig.engine->OverloadLevel() > 0 && cycles < 100) {
    const std::int32_t level = rig.engine->OverloadLevel();
    const std::int64_t at = rig.engine->StreamPosition();
    const int silentBefore = rig.device.silentWrites;
    const int computesBefore = node.computes.load();
    rig.Cycle();
    ++cycles;
    SCOPED_TRACE(testing::Message() << "level " << level);
    // Level 4: the graph is not pulled, the master goes out silent and the
    // input stays out of the ring.
    EXPECT_EQ(rig.device.silentWrites - silentBefore, level == 4 ? 1 : 0);
    FloatBlock captured(2, 256, at);
    ASSERT_TRUE(rig.ring.Process(PullRequest{nullptr, nullptr, 0, kLayoutStereo, 0, kLayoutStereo, &captured.block}));
    EXPECT_FLOAT_EQ(captured.At(1, 10), level < 4 ? 0.5f : 0.0f);
    if (level < 4) {
      // Level 3 and up: the ring no longer feeds the graph; 2 and up: the
      // device node does not process; 1 and up: it is not mixed. The stage
      // tells the nodes the level.
      const float tolerance = level == 0 ? 0.011f : 1e-6f;
      EXPECT_NEAR(rig.device.lastOutput[10], (level < 3 ? 0.25f : 0.0f) + 0.125f, tolerance);
      EXPECT_NEAR(rig.device.lastOutput[256 + 10], level < 3 ? 0.5f : 0.0f, tolerance);
      EXPECT_EQ(node.lastStage, level);
      EXPECT_EQ(node.computes.load() - computesBefore, level < 2 ? 1 : 0);
    }
    if (rig.engine->RecoveryStamp() != stamp) {
      ++stampMoves;
      EXPECT_EQ(level, 2);
      EXPECT_EQ(rig.engine->OverloadLevel(), 1);
      stamp = rig.engine->RecoveryStamp();
    }
  }
  EXPECT_EQ(cycles, 4 * perStep);
  EXPECT_EQ(stampMoves, 1);
}

// Busy for a given time inside every pull.
class SlowSource : public ConstantSource {
 public:
  SlowSource(std::chrono::microseconds busy, std::int32_t frames) : ConstantSource(0.0f, frames), busy_(busy) {}
  bool Process(const PullRequest& request) noexcept override {
    entered.store(true);
    const auto until = std::chrono::steady_clock::now() + busy_;
    while (std::chrono::steady_clock::now() < until) {
    }
    return ConstantSource::Process(request);
  }

 private:
  std::chrono::microseconds busy_;

 public:
  std::atomic<bool> entered{false};
};

TEST(AudioEngineOverload, TheCpuLoadIsMeasuredOnlyWithAnOutputDevice) {
  for (const bool withDevice : {true, false}) {
    EngineRig rig(48000, 64, withDevice);
    auto slow = std::make_unique<SlowSource>(std::chrono::microseconds(300), 64);
    ASSERT_TRUE(rig.master.Connect(slow.get(), 0, kLayoutMono, 0, kLayoutMono));
    rig.sources.push_back(std::move(slow));
    for (int i = 0; i < 8; ++i) rig.Cycle();
    if (withDevice)
      EXPECT_GT(rig.engine->CpuLoad(), 0.05f);
    else
      EXPECT_EQ(rig.engine->CpuLoad(), 0.0f);
  }
}

TEST(AudioEngineCycle, WaitCycleEndReturnsAtOnceWithoutACycleAndAfterTheRunningOne) {
  EngineRig rig(48000, 64, false);
  rig.engine->WaitCycleEnd();  // no cycle: returns
  auto slow = std::make_unique<SlowSource>(std::chrono::microseconds(30000), 64);
  SlowSource& source = *slow;
  ASSERT_TRUE(rig.master.Connect(slow.get(), 0, kLayoutMono, 0, kLayoutMono));
  rig.sources.push_back(std::move(slow));
  std::thread cycle([&] { rig.Cycle(); });
  while (!source.entered.load()) std::this_thread::yield();
  rig.engine->WaitCycleEnd();
  EXPECT_EQ(rig.engine->StreamPosition(), 64) << "returned before the cycle ended";
  cycle.join();
}

}  // namespace
}  // namespace tarvik_test
