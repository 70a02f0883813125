#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <memory>

#include "devices/hosting/device_port.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/output_event_queue.h"
#include "devices/rewire/rewire_device.h"
#include "engine/messages/engine_message_pool.h"
#include "engine/messages/mpsc_queue.h"
#include "engine/streams/engine_cycle.h"
#include "tests/devices/rewire/rewire_test_engine.h"

namespace {

struct ReWireDeviceTest : ::testing::Test {
  ReWireTestEngine engine;
  std::unique_ptr<ReWireHost> host = engine.OpenHost();
  InstanceLibrary library;

  ReWireDevice& Acquire(const wchar_t* name) {
    HostedDevice* device = library.AcquireReWire(name);
    EXPECT_NE(device, nullptr);
    return static_cast<ReWireDevice&>(*device);
  }
  static float OutputPeak(HostedDevice& device, std::int32_t channel, std::int32_t frames) {
    const auto* samples = static_cast<const float*>(device.OutputPointers()[channel]);
    float peak = 0.0f;
    for (std::int32_t f = 0; f < frames; ++f) peak = std::max(peak, std::fabs(samples[f]));
    return peak;
  }
  static void Drive(HostedDevice& device, std::int32_t frames) {
    AudioBlock block;
    block.frames = frames;
    block.silent = 1;
    std::lock_guard<std::recursive_mutex> buffers(device.BufferLock());
    device.Process(block);
  }
};

}  // namespace

TEST_F(ReWireDeviceTest, AcquiringOpensTheDeviceOnceAndTheLastReleaseClosesIt) {
  EXPECT_EQ(library.AcquireReWire(L"Tone C"), nullptr);
  EXPECT_EQ(engine.State().calls[kTestCallOpenDevice], 0);
  ReWireDevice& device = Acquire(L"Tone A");
  EXPECT_EQ(device.Kind(), kHostedReWireDevice);
  EXPECT_EQ(device.InputCount(), 0);
  EXPECT_EQ(device.OutputCount(), 4);
  EXPECT_EQ(device.Path(), L"Tone A");
  EXPECT_EQ(device.GetProductName(), L"Tone A");
  EXPECT_EQ(device.Port()->Layout(), 0x4000000u);
  EXPECT_EQ(device.SampleRate(), 48000);
  EXPECT_EQ(device.BlockSize(), 64);
  EXPECT_TRUE(device.HasEditor());
  EXPECT_TRUE(device.IsEditorOpen());  // opening launched the panel
  EXPECT_FALSE(library.CanCloseReWire());
  EXPECT_EQ(library.AcquireReWire(L"Tone A"), &device);
  EXPECT_EQ(device.UseCount(), 2);
  EXPECT_EQ(engine.State().calls[kTestCallOpenDevice], 1);
  EXPECT_TRUE(library.Release(&device));
  EXPECT_NE(engine.State().handles[0], 0u);
  EXPECT_TRUE(library.Release(&device));
  EXPECT_EQ(engine.State().handles[0], 0u);
  EXPECT_EQ(engine.State().panelLaunched[0], 0);
  EXPECT_TRUE(library.CanCloseReWire());
}

TEST_F(ReWireDeviceTest, ProcessRendersTheDeviceStraightIntoItsOutputs) {
  ReWireDevice& device = Acquire(L"Tone B");
  ReWireDeviceRecord& record = *host->Record(device.DeviceIndex());
  host->BeginCycle(nullptr);
  SetBit(record.driveInput.requestedChannels, 1);
  record.highestRequestedChannel = 2;
  Drive(device, 64);
  EXPECT_EQ(OutputPeak(device, 0, 64), 0.0f);  // not requested
  EXPECT_GT(OutputPeak(device, 1, 64), 0.45f);
  library.Release(&device);
}

TEST_F(ReWireDeviceTest, ConfiguringFollowsTheEngineAndRepublishesTheBuffers) {
  ReWireDevice& device = Acquire(L"Tone A");
  ReWireDeviceRecord& record = *host->Record(device.DeviceIndex());
  EXPECT_EQ(record.channelBuffers[3], device.OutputPointers()[3]);
  EXPECT_EQ(record.channelBuffers[4], nullptr);
  ReWireClockEngine clock;
  clock.rate = 48000;
  clock.block = 64;
  void* before = device.OutputPointers()[0];
  device.Configure(&clock, kFloat64, 0, 0);
  EXPECT_EQ(device.OutputPointers()[0], before);
  EXPECT_EQ(device.Format(), kFloat32);
  clock.block = 256;
  device.Configure(&clock, 0, 0, 0);
  EXPECT_EQ(device.BlockSize(), 256);
  EXPECT_EQ(record.channelBuffers[0], device.OutputPointers()[0]);
  device.timeOffset = 77;
  device.SetTimeOffset();
  EXPECT_EQ(record.timeOffset.load(), 77);
  library.Release(&device);
  EXPECT_EQ(record.channelBuffers[0], nullptr);
}

TEST_F(ReWireDeviceTest, TheEditorIsThePanelApplication) {
  ReWireDevice& device = Acquire(L"Tone A");
  EXPECT_TRUE(device.CloseEditor());
  EXPECT_FALSE(device.IsEditorOpen());
  EXPECT_TRUE(device.OpenEditor());
  EXPECT_TRUE(device.IsEditorOpen());
  engine.State().answers[kTestCallLaunchPanelApp] = 107;
  EXPECT_FALSE(device.OpenEditor());  // what the engine answers, nothing more
  EXPECT_TRUE(device.IsEditorOpen());
  library.Release(&device);
}

TEST_F(ReWireDeviceTest, PoppingAfterAnOverflowResumesWithTheOldestSurvivingCell) {
  ReWireDevice& device = Acquire(L"Tone A");
  ReWireMidiRing& ring = host->Record(device.DeviceIndex())->midiOut;
  ring.Push(ReWireMidiCell{5, 3, 0x91, 60, 90});
  OutputEvent event;
  ASSERT_TRUE(device.PopOutputEvent(event));
  EXPECT_EQ(event.time, 5);
  EXPECT_EQ(event.zero, 3);  // the bus
  EXPECT_EQ(event.status, 0x91);
  EXPECT_FALSE(device.PopOutputEvent(event));
  // One lap and one cell more: the cells left are the newest ones, in order.
  const int written = int(ReWireMidiRing::kCells) + 1;
  for (int i = 0; i < written; ++i) ring.Push(ReWireMidiCell{i, 0, 0x90, 0, 0});
  std::vector<std::int64_t> times;
  while (device.PopOutputEvent(event)) times.push_back(event.time);
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times.back(), written - 1);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i], times[i - 1] + 1);
  // The cell the writer would overwrite next is given up as well.
  EXPECT_EQ(times.size(), ReWireMidiRing::kCells - 1);
  EXPECT_EQ(times.front(), written - std::int64_t(ReWireMidiRing::kCells - 1));
  library.Release(&device);
}

TEST(ReWireDeviceFailure, AnEngineThatThrowsFailsTheDeviceForGood) {
  ReWireTestEngine engine;
  // The test engine's calls, its drive replaced by one that throws.
  ReWireEngine loaded(ReWireTestEngine::Path());
  ASSERT_EQ(loaded.Open(ReWireOpenInfo()), kReWireOk);
  ReWireEntryPoints calls = loaded.Calls();
  static int drives = 0;
  drives = 0;
  calls.driveAudio = [](ReWireHandle, ReWireDriveInput*, ReWireDriveOutput*) -> ReWireResult {
    ++drives;
    throw 1;
  };
  ReWireHost host(std::make_unique<ReWireEngine>(calls), false);
  host.SetAudioInfo(48000, 64);
  ASSERT_TRUE(host.OpenDevice(0));
  ReWireDevice device(host, 0, L"Tone A", 4);
  ReWireSignalCount failed(device.Failed);
  std::fill_n(static_cast<float*>(device.OutputPointers()[0]), 64, 1.0f);
  for (int block = 0; block < 2; ++block) {
    AudioBlock input;
    input.frames = 64;
    std::lock_guard<std::recursive_mutex> buffers(device.BufferLock());
    device.Process(input);
  }
  EXPECT_TRUE(device.IsFailed());
  DeferredSignal::EmitRaised();  // the GUI thread's idle step
  EXPECT_EQ(failed.count, 1);
  EXPECT_EQ(drives, 1);
  EXPECT_EQ(static_cast<float*>(device.OutputPointers()[0])[0], 0.0f);
  EXPECT_TRUE(host.Record(0)->driveLock.try_lock());  // released on the way out
  host.Record(0)->driveLock.unlock();
}

TEST_F(ReWireDeviceTest, ThePortSendsTheBlocksMidiAndAsksForTheChannelsItIsReadFor) {
  ReWireDevice& device = Acquire(L"Tone A");
  DevicePort& port = *device.Port();
  EngineMessagePool pool;
  const auto post = [&](std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                        std::uint8_t bus) {
    EngineMessage* m = pool.Allocate();
    m->kind = kMessageMidi;
    m->sampleTime = time;
    m->id.store(NextEngineMessageId());
    m->payload.midi = MidiMessageBytes{status, data1, data2, bus};
    m->state.store(kMessagePosted, std::memory_order_release);
    port.Queue()->Push(m);
  };
  post(990, 0x92, 60, 0, 1);    // note-on of velocity 0, due before the block
  post(1010, 0xB2, 7, 100, 0);  // inside the block
  post(1200, 0x90, 61, 90, 0);  // after it
  host->BeginCycle(nullptr);
  CycleTransport transport{1, 1};
  CycleStart cycle;
  cycle.cycleCounter = 1;
  cycle.firstChannel = 2;
  cycle.layout = kLayoutStereo;
  cycle.position = 1000;
  cycle.frames = 64;
  cycle.transport = &transport;
  port.BeginCycle(cycle);
  cycle.firstChannel = 1;
  cycle.layout = kLayoutMono;
  port.BeginCycle(cycle);  // a second reader of the same cycle
  const ReWireDeviceRecord& record = *host->Record(0);
  EXPECT_EQ(record.driveInput.requestedChannels[0], 0xEu);
  EXPECT_EQ(record.highestRequestedChannel.load(), 4);
  Drive(device, 64);
  ASSERT_EQ(engine.State().midiInCount[0], 2u);
  const ReWireMidiEvent& off = engine.State().midiIn[0][0];
  EXPECT_EQ(off.type, kReWireMidiEvent);
  EXPECT_EQ(off.samplePosition, 0);
  EXPECT_EQ(off.target.bus, 1);
  EXPECT_EQ(off.target.channel, 2);
  EXPECT_EQ(off.midiType, 0x80);
  EXPECT_EQ(off.data1, 60);
  EXPECT_EQ(off.data2, 64);
  const ReWireMidiEvent& control = engine.State().midiIn[0][1];
  EXPECT_EQ(control.samplePosition, 10);
  EXPECT_EQ(control.midiType, 0xB0);
  EXPECT_EQ(control.data2, 100);
  Drive(device, 64);  // sent once
  EXPECT_EQ(engine.State().midiInCount[0], 0u);
  library.Release(&device);
}
