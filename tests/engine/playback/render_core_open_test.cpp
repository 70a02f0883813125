// Opening and closing the render core's audio: which devices it takes, the
// rings and master node it makes, the failures, the clock, and blocks that
// reach the master offline and through a device pair.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"
#include "engine/streams/locked_ring_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "tests/devices/audio/channel_mask_of.h"
#include "tests/devices/audio/fake_audio_device.h"
#include "tests/engine/streams/stream_test_nodes.h"
#include "tests/engine/playback/test_clock.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Runs a render core against fake devices and a clock that the tests set by hand. Device builds
// the fakes, a test lists them in the TestDeviceSet, and OpenDevices picks from that list;
// OpenOffline needs no device. No device thread runs: cycles advance only when a test calls
// RunCycle or ProcessCycle, so block positions and times can be checked exactly. The set keeps
// plain pointers to devices that are locals of the test, so a test that opened one closes the
// audio before the device goes.
class TestDeviceSet : public EngineDeviceSet {
 public:
  std::span<AudioDevice* const> AudioDevices() const noexcept override { return devices; }
  std::vector<AudioDevice*> devices;
};

// A fake device with `inputs` and `outputs` channels, all selected.
std::unique_ptr<FakeAudioDevice> Device(const wchar_t* name, std::int32_t inputs, std::int32_t outputs) {
  auto device = std::make_unique<FakeAudioDevice>(name, AudioDeviceKind::Mme, inputs, outputs);
  // Bits 0 to count - 1 are set, and a count of 0 leaves that mask empty: Device(L"Capture", 1, 0)
  // selects one input channel and no output.
  ChannelMask in, out;
  for (std::int32_t c = 0; c < inputs; ++c) in.Set(c);
  for (std::int32_t c = 0; c < outputs; ++c) out.Set(c);
  device->SelectChannels(in, out);
  return device;
}

class RenderCoreOpenTest : public ArrangementTest {
 protected:
  RenderCoreOpenTest() : core(&TestClock) {
    // The clock is a global that a test may move, as the offline test does, so each test starts
    // again from 5000 ms.
    gClockMs = 5000;
    core.preferences.multiprocessing = false;
  }
  // Members are destroyed in reverse order, the device set before the core. Closing in the
  // destructor body happens while both still exist.
  ~RenderCoreOpenTest() override { core.Close(token); }

  RenderCore core;
  TestDeviceSet devices;
};

TEST_F(RenderCoreOpenTest, WithoutAnOutputDeviceTheCoreRunsOnTheSystemClock) {
  auto input = Device(L"In", 2, 0);
  // First no device at all, then an input alone. Neither gives an engine, and the input is not
  // even opened. The second round opens the core again without a close in between.
  for (bool withInput : {false, true}) {
    devices.devices.clear();
    if (withInput) devices.devices.push_back(input.get());
    EXPECT_TRUE(core.OpenDevices(token, &devices, 48000));
    EXPECT_EQ(core.GetAudioEngine(), nullptr);
    EXPECT_EQ(core.MasterNode(), nullptr);
    EXPECT_EQ(core.Now(), 5000000);  // the clock's milliseconds × 1000
    EXPECT_EQ(core.NowInFrames(), 0);
  }
  EXPECT_EQ(input->openCalls, 0);
}

TEST_F(RenderCoreOpenTest, TheLastInputAndTheLastOutputDeviceAreUsed) {
  auto first = Device(L"First", 2, 2);
  auto second = Device(L"Second", 0, 4);
  auto capture = Device(L"Capture", 1, 0);
  capture->inputFormat = kInt24;
  // First has channels both ways but loses both roles: Second is the last device with outputs,
  // Capture the last with inputs. It must then stay unopened.
  devices.devices = {first.get(), second.get(), capture.get()};
  ASSERT_TRUE(core.OpenDevices(token, &devices, 48000));
  ASSERT_NE(core.GetAudioEngine(), nullptr);
  EXPECT_EQ(core.GetAudioEngine()->OutputDevice(), second.get());
  EXPECT_EQ(core.GetAudioEngine()->InputDevice(), capture.get());
  EXPECT_EQ(core.EngineIndex(), RenderCoreBase::kRealTime);
  // An int24 input is kept as int32, two seconds long.
  ASSERT_NE(core.InputRing(), nullptr);
  EXPECT_EQ(core.InputRing()->Format(), kInt32);
  EXPECT_EQ(core.InputRing()->Channels(), 1);
  EXPECT_EQ(core.InputRing()->CapacityFrames(), 96000);
  EXPECT_EQ(core.SoundRingFrames(), 96000);  // sound players' rings too
  // The master takes the four outputs of Second, not the two of First.
  EXPECT_EQ(core.MasterNode()->Channels(), 4);
  EXPECT_EQ(first->openCalls, 0);
  EXPECT_EQ(second->startCalls, 1);
  EXPECT_EQ(capture->startCalls, 1);
  core.CloseAudio();
  EXPECT_EQ(core.GetAudioEngine(), nullptr);
  EXPECT_EQ(core.InputRing(), nullptr);
  EXPECT_EQ(core.MasterNode(), nullptr);
  EXPECT_EQ(core.DeviceSet(), nullptr);
}

TEST_F(RenderCoreOpenTest, AFailedOpenLeavesNoAudio) {
  struct Case {
    const char* what;
    bool failOpen;
    bool failStart;
  };
  // The device lives for one round while the core goes on, so a failed open must leave nothing
  // that refers to it. The second round also shows that the core can try again after a failure.
  for (const Case& c : {Case{"open fails", true, false}, Case{"start fails", false, true}}) {
    auto output = Device(L"Out", 0, 2);
    output->failOpen = c.failOpen;
    output->failStart = c.failStart;
    devices.devices = {output.get()};
    EXPECT_FALSE(core.OpenDevices(token, &devices, 48000)) << c.what;
    EXPECT_EQ(core.GetAudioEngine(), nullptr) << c.what;
    EXPECT_EQ(core.MasterNode(), nullptr) << c.what;
    EXPECT_EQ(core.InputRing(), nullptr) << c.what;
    EXPECT_EQ(core.Now(), 5000000) << c.what;
    // Only a device whose start failed had been opened before, so only that one has to be closed
    // again.
    if (c.failStart) {
      EXPECT_GE(output->closeCalls, 1) << c.what;
    }
  }
}

TEST_F(RenderCoreOpenTest, TheOpenWaitsUntilTheOutputLatencyHasStreamed) {
  struct Case {
    const char* what;
    int cyclesPerSleep;
    bool opens;
    int sleeps;
  };
  // 1024 frames of latency are four buffers of 256.
  for (const Case& c : {Case{"one buffer per sleep", 1, true, 4}, Case{"the device never streams", 0, false, 49}}) {
    auto output = Device(L"Out", 0, 2);
    output->outputLatency = 1024;
    devices.devices = {output.get()};
    int sleeps = 0;
    // The device's cycles run inside the sleep hook, so the wait sees progress only there. With
    // one cycle per sleep, 4 × 256 frames reach the 1024 of latency after four sleeps; without
    // cycles the open gives up after 49 sleeps of 100 ms. The hook refers to locals of this round,
    // so each round sets its own before opening.
    core.SetStartWaitSleep([&](std::uint32_t ms) {
      EXPECT_EQ(ms, 100u);
      ++sleeps;
      for (int i = 0; i < c.cyclesPerSleep; ++i) output->RunCycle();
    });
    EXPECT_EQ(core.OpenDevices(token, &devices, 48000), c.opens) << c.what;
    EXPECT_EQ(sleeps, c.sleeps) << c.what;
    EXPECT_EQ(core.GetAudioEngine() != nullptr, c.opens) << c.what;
    core.CloseAudio();
  }
}

TEST_F(RenderCoreOpenTest, TheInputReachesTheMasterThroughADevicePair) {
  auto duplex = Device(L"Duplex", 2, 2);
  const std::int32_t frames = duplex->bufferFrames;
  // One channel after the other: each half rises from 1/1024 to frames/1024. Dividing by a power
  // of two is exact in float, so the blocks can be compared with ==.
  for (std::int32_t i = 0; i < 2 * frames; ++i) duplex->input.push_back(float(i % frames + 1) / 1024.0f);
  devices.devices = {duplex.get()};
  ASSERT_TRUE(core.OpenDevices(token, &devices, 48000));
  ASSERT_TRUE(core.MasterNode()->Connect(core.InputRing(), 0, kLayoutStereo, 0, kLayoutStereo));
  for (int cycle = 0; cycle < 4; ++cycle) duplex->RunCycle();
  ASSERT_EQ(duplex->written.size(), 4u);
  // The input passes through a ring and may come out some blocks late, so the ramp may turn up in
  // any of the four written blocks. The first and last sample of the left channel and the first of
  // the right must match.
  bool heard = false;
  for (const std::vector<float>& block : duplex->written)
    heard |= block.size() == std::size_t(2 * frames) && block[0] == 1.0f / 1024.0f &&
             block[std::size_t(frames - 1)] == float(frames) / 1024.0f && block[std::size_t(frames)] == 1.0f / 1024.0f;
  EXPECT_TRUE(heard);
  // The clock follows the stream: the last published block start plus the
  // time since its (zero) stamp.
  EXPECT_EQ(core.NowInFrames(), 3 * frames + 5000 * 48);
  // Disconnecting takes the engine, which is null once the audio is closed.
  core.MasterNode()->DisconnectAll(core.GetAudioEngine());
  core.CloseAudio();  // before the device goes
}

TEST_F(RenderCoreOpenTest, OfflineBlocksReachTheMasterAndTimeIsTheStream) {
  ASSERT_TRUE(core.OpenOffline(token, 48000, 480));
  EXPECT_EQ(core.EngineIndex(), RenderCoreBase::kOffline);
  EXPECT_EQ(core.InputRing(), nullptr);
  ASSERT_NE(core.MasterNode(), nullptr);
  EXPECT_EQ(core.MasterNode()->Channels(), 128);
  // Two seconds, unless the render feeds before every cycle.
  EXPECT_EQ(core.SoundRingFrames(), 96000);
  core.SetFeedingEveryCycle(true);
  // The size follows the flag at the time of the call: a number of blocks while feeding every
  // cycle, seconds of audio otherwise.
  EXPECT_EQ(core.SoundRingFrames(), RoutingCore::kOfflineRingBlocks * 480);
  core.SetFeedingEveryCycle(false);
  CountingSource source(kLayoutStereo);
  StreamBufferSettings settings;
  settings.sampleRate = 48000;
  settings.blockSize = 480;
  ASSERT_TRUE(source.Configure(settings));
  ASSERT_TRUE(core.MasterNode()->Connect(&source, 0, kLayoutStereo, 0, kLayoutStereo));
  core.GetAudioEngine()->ProcessCycle(480);
  const AudioBlock* master = core.MasterNode()->OwnBlock();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->silent, 0);
  const float* left = static_cast<const float*>(master->data);
  EXPECT_EQ(left[0], 1.0f);
  EXPECT_EQ(left[479], 480.0f);

  // 48,000 frames at 48,000 Hz are one second, whatever the system clock says.
  for (int cycle = 1; cycle <= 100; ++cycle) core.GetAudioEngine()->ProcessCycle(480);
  gClockMs = 123456789;
  // With the cycle above this makes 101, and the last one started at 100 × 480 = 48,000. The time
  // is the start of the current block, not its end.
  EXPECT_EQ(core.NowInFrames(), 48000);
  EXPECT_EQ(core.Now(), 1000000);
  // The source is a local and goes before the fixture closes the core, so the master has to let go
  // of it here.
  core.MasterNode()->DisconnectAll(core.GetAudioEngine());
}

TEST_F(RenderCoreOpenTest, SettingThePlayedObjectClearsTheTracksDelays) {
  Track* track = Add(0);
  track->delayValues[RenderCoreBase::kRealTime][2] = 64;
  track->delayValues[RenderCoreBase::kOffline][0] = 32;  // the other engine's stay
  // The probes are attached after the delays are set up, so they count only what SetObject
  // signals.
  SignalProbe played(core.PlayedObjectChanged);
  SignalProbe delay(track->DelayChanged);
  core.SetObject(token, arrangement);
  EXPECT_EQ(played.count, 1);
  EXPECT_EQ(delay.count, 1);
  EXPECT_EQ(track->delayValues[RenderCoreBase::kRealTime][2].load(), 0);
  EXPECT_EQ(track->delayValues[RenderCoreBase::kOffline][0].load(), 32);
  core.SetObject(token, arrangement);  // already played: nothing
  EXPECT_EQ(played.count, 1);
  EXPECT_EQ(core.PlayedObject(), arrangement);
  core.SetObject(token, nullptr);
}

}  // namespace
