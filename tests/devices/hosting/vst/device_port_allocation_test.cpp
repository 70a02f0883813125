// After warm-up, cycles of the audio engine through VST ports allocate
// nothing: the ports' preparation with MIDI and parameter changes, the
// plug-ins' processing on the workers, the conversion and the mix. Every
// global allocation of this program is counted (bench/allocation_counter).
#include <gtest/gtest.h>

#include "bench/allocation_counter.h"
#include "devices/hosting/device_port.h"
#include "engine/cycle/audio_engine.h"
#include "engine/messages/engine_message_pool.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/devices/hosting/vst/port_test_nodes.h"

namespace {

using namespace port_test;

TEST(PortAllocation, CyclesThroughVstPortsAllocateNothingAfterWarmUp) {
  if (!AllocationsCounted()) GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
  EngineMessagePool messages;
  VstHost host{"Tarvik", "Tarvik"};
  AudioEngine engine;
  ASSERT_TRUE(engine.OpenOffline(48000, kFrames, false));
  engine.StartWorkers(2);
  SignalSource source;
  std::vector<std::unique_ptr<VstPluginInstance>> instances;
  StreamBuffer master{kFloat32, kLayoutStereo};
  ASSERT_TRUE(master.Configure(BlockSettings()));
  for (const char* dll : {GAIN_DLL, GAIN_DLL, MIDI_DLL}) {
    instances.push_back(OpenInstance(host, dll));
    VstPluginInstance& instance = *instances.back();
    instance.Configure(&engine, kFloat32, 0, 0);
    DevicePort& port = *instance.Port();
    ASSERT_TRUE(port.Configure(BlockSettings()));
    if (instance.InputCount() > 0) ASSERT_TRUE(port.Connect(&source, 0, kLayoutStereo, 0, kLayoutStereo));
    ASSERT_TRUE(master.Connect(&port, 0, kLayoutStereo, 0, kLayoutStereo));
  }
  engine.SetMaster(&master);
  // Each cycle: a note, a note-off and a parameter change for every port,
  // posted between cycles (the posting thread's pool may grow then).
  const auto post = [&](std::int64_t at) {
    for (auto& instance : instances) {
      for (int i = 0; i < 3; ++i) {
        EngineMessage* m = messages.Allocate();
        m->kind = i < 2 ? kMessageMidi : kMessageParameter;
        m->sampleTime = at + 10 * i;
        m->parameterIndex = 1;
        m->payload.midi = MidiMessageBytes{std::uint8_t(i == 0 ? 0x90 : 0x80), 60, 100, 0};
        if (i == 2) m->payload.value = 0.25;
        instance->Port()->Post(m, &engine);
      }
    }
  };
  for (int i = 0; i < 5; ++i) {  // warm-up
    post(engine.StreamPosition());
    engine.ProcessCycle(kFrames);
  }
  instances[2]->SetProcessing(false);  // the next block carries the resets
  instances[2]->SetProcessing(true);
  std::int64_t inCycles = 0;
  for (int i = 0; i < 100; ++i) {
    post(engine.StreamPosition());
    const std::int64_t before = AllocationCount();
    engine.ProcessCycle(kFrames);
    inCycles += AllocationCount() - before;
  }
  EXPECT_EQ(inCycles, 0);
  EXPECT_EQ(ProbeOf(*instances[2]).notesReceived, 105);
  EXPECT_EQ(ProbeOf(*instances[0]).processCalls, 105);
  EXPECT_FLOAT_EQ(instances[1]->GetParameter(1), 0.25f);
  engine.SetMaster(nullptr);
  master.DisconnectAll(nullptr);
}

}  // namespace
