// The port of a VST plug-in instance in a small graph (a master node fed by
// the port, the port fed by a signal), driven by real cycle records, with
// the test plug-ins.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "devices/hosting/ports/midi_event_pool.h"
#include "devices/hosting/vst_device_port.h"
#include "engine/cycle/audio_engine.h"
#include "engine/messages/engine_message_pool.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/devices/hosting/vst/port_test_nodes.h"

namespace {

using namespace port_test;

struct PortTest : ::testing::Test {
  EngineMessagePool messages;  // outlives the port's queue
  VstHost host{"Tarvik", "Tarvik"};
  FakeEngine engine;
  SignalSource source;
  std::unique_ptr<VstPluginInstance> instance;
  StreamBuffer master{kFloat32, kLayoutStereo};  // goes first, with its edge to the port
  StreamBuffer* graph = &master;                 // the node the cycles begin and pull
  CycleTransport transport;
  CycleWorkList workList;
  std::uint32_t cycle = 1;
  std::int64_t position = 0;
  AudioBlock masterRequest;

  // Loads the plug-in and wires source → port → master.
  void Open(const char* dll) {
    instance = OpenInstance(host, dll);
    ASSERT_NE(instance, nullptr);
    engine.block = kFrames;
    instance->Configure(&engine, kFloat32, 0, 0);
    ASSERT_NE(Port(), nullptr);
    ASSERT_TRUE(Port()->Configure(BlockSettings()));
    ASSERT_TRUE(master.Configure(BlockSettings()));
    if (instance->InputCount() > 0) ASSERT_TRUE(Port()->Connect(&source, 0, kLayoutStereo, 0, kLayoutStereo));
    ASSERT_TRUE(master.Connect(Port(), 0, kLayoutStereo, 0, kLayoutStereo));
    transport.workList = &workList;
  }
  DevicePort* Port() const { return instance->Port(); }
  TestPluginProbe& Probe() { return ProbeOf(*instance); }

  CycleStart StartRecord(CycleTransport* t) {
    CycleStart start;
    start.cycleCounter = cycle;
    start.layout = kLayoutStereo;
    start.position = position;
    start.frames = kFrames;
    start.transport = t;
    return start;
  }
  void Begin(CycleTransport* t) { graph->BeginCycle(StartRecord(t)); }
  // One pull of the master; true when it is done.
  bool Pull(CycleTransport* t) {
    masterRequest = AudioBlock{};
    masterRequest.position = position;
    masterRequest.frames = kFrames;
    PullRequest request;
    request.destination = &masterRequest;
    request.transport = t;
    return graph->Process(request);
  }
  void End() {
    ++cycle;
    position += kFrames;
  }
  // A whole cycle without workers.
  void RunCycle(CycleTransport* t) {
    Begin(t);
    EXPECT_TRUE(Pull(t));
    End();
  }
  // The master's block: silent, or the value of a channel at a frame.
  bool MasterSilent() const { return graph->OwnBlock()->silent != 0; }
  float Master(std::int32_t channel, std::int32_t frame) const {
    return reinterpret_cast<const float*>(graph->OwnBlock()->Channel(channel))[frame];
  }

  void PostMidi(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    EngineMessage* m = messages.Allocate();
    m->kind = kMessageMidi;
    m->sampleTime = time;
    m->payload.midi = MidiMessageBytes{status, data1, data2, 0};
    ASSERT_NE(Port()->Post(m, this), 0u);
  }
  void PostParameter(std::int64_t time, std::int32_t index, double value) {
    EngineMessage* m = messages.Allocate();
    m->kind = kMessageParameter;
    m->sampleTime = time;
    m->parameterIndex = index;
    m->payload.value = value;
    ASSERT_NE(Port()->Post(m, this), 0u);
  }
  std::vector<ProbeEvent> ReceivedEvents() {
    const TestPluginProbe& probe = Probe();
    return std::vector<ProbeEvent>(probe.lastEvents, probe.lastEvents + std::min(probe.lastEventCount, kProbeEvents));
  }
};

TEST_F(PortTest, JoinsTheGraphAndMixesWhatThePlugInMadeOfItsInput) {
  Open(GAIN_DLL);
  instance->SetParameter(0, 0.25f);  // gain 2 × 0.25
  EXPECT_TRUE(instance->Module()->IsResumed() && instance->Module()->IsProcessing());  // started by the connection
  RunCycle(&transport);
  ASSERT_FALSE(MasterSilent());
  for (std::int32_t frame : {0, 17, kFrames - 1}) {
    EXPECT_FLOAT_EQ(Master(0, frame), 0.5f * source.Sample(0, frame)) << frame;
    EXPECT_FLOAT_EQ(Master(1, frame), 0.5f * source.Sample(1, frame)) << frame;
  }
  EXPECT_EQ(Probe().processCalls, 1);
}

TEST_F(PortTest, ThePortsActiveRangeLimitsTheMix) {
  Open(GAIN_DLL);
  Port()->SetStartPosition(kFrames + 100);  // inside the second block
  RunCycle(&transport);
  EXPECT_TRUE(MasterSilent());  // the whole block lies before the range
  RunCycle(&transport);
  ASSERT_FALSE(MasterSilent());
  EXPECT_EQ(Master(0, 99), 0.0f);
  EXPECT_FLOAT_EQ(Master(0, 100), source.Sample(0, 100));
  EXPECT_EQ(Probe().processCalls, 2);  // processed also while outside the range
}

TEST_F(PortTest, TheStageDecidesWhetherTheDeviceProcessesAndIsMixed) {
  struct Case {
    std::int32_t stage;
    bool processed, mixed;
  };
  Open(GAIN_DLL);
  for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}, Case{3, false, false}}) {
    transport.stage = c.stage;
    const std::int32_t before = Probe().processCalls;
    RunCycle(&transport);
    EXPECT_EQ(Probe().processCalls - before, c.processed ? 1 : 0) << c.stage;
    EXPECT_EQ(!MasterSilent(), c.mixed) << c.stage;
  }
}

// A pull without a transport record processes nothing; the outputs of an
// earlier block must not be mixed again as if they were this block's.
TEST_F(PortTest, APullWithoutTransportMixesNoOldOutput) {
  Open(GAIN_DLL);
  RunCycle(&transport);
  ASSERT_FALSE(MasterSilent());
  RunCycle(nullptr);
  EXPECT_TRUE(MasterSilent());
  EXPECT_EQ(Probe().processCalls, 1);
}

TEST_F(PortTest, ACycleIsPreparedOnce) {
  Open(MIDI_DLL);
  PostMidi(10, 0x90, 60, 100);
  Begin(&transport);
  PostMidi(20, 0x90, 62, 100);
  Port()->BeginCycle(StartRecord(&transport));  // the same cycle again: nothing new
  EXPECT_EQ(instance->Events().numEvents, 1);
  EXPECT_TRUE(Pull(&transport));
  End();
  EXPECT_EQ(Probe().notesReceived, 1);
  RunCycle(&transport);  // the second note belongs to the next cycle
  EXPECT_EQ(Probe().notesReceived, 2);
}

// A new engine numbers its cycles from the start again.
TEST_F(PortTest, APortConnectedAnewPreparesItsFirstCycleWhateverItsNumber) {
  Open(MIDI_DLL);
  RunCycle(&transport);
  master.DisconnectAll(nullptr);
  StreamBuffer newMaster{kFloat32, kLayoutStereo};
  ASSERT_TRUE(newMaster.Configure(BlockSettings()));
  ASSERT_TRUE(newMaster.Connect(Port(), 0, kLayoutStereo, 0, kLayoutStereo));
  graph = &newMaster;
  cycle = 1;
  PostMidi(position, 0x90, 60, 100);
  RunCycle(&transport);
  EXPECT_EQ(Probe().processCalls, 2);
  EXPECT_EQ(Probe().notesReceived, 1);
  EXPECT_FALSE(MasterSilent());
  newMaster.DisconnectAll(nullptr);
}

TEST_F(PortTest, MidiDueBeforeTheBlockArrivesAtItsStart) {
  Open(MIDI_DLL);
  position = 1000;
  PostMidi(990, 0x90, 60, 100);
  PostMidi(1040, 0x80, 60, 0);
  RunCycle(&transport);
  const std::vector<ProbeEvent> events = ReceivedEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].deltaFrames, 0);
  EXPECT_EQ(events[0].data1, 60);
  EXPECT_EQ(events[1].deltaFrames, 40);
  EXPECT_EQ(events[1].status, 0x80);
  // The synth sums its notes into frame 0 of its outputs.
  EXPECT_FLOAT_EQ(Master(0, 0), 1.0f);
}

TEST_F(PortTest, StoppingProcessingResetsEveryChannelOfAPlugInThatWantsMidi) {
  struct Case {
    const char* dll;
    bool wantsMidi;
  };
  for (const Case c : {Case{MIDI_DLL, true}, Case{GAIN_DLL, false}}) {
    SCOPED_TRACE(c.dll);
    Open(c.dll);
    ASSERT_EQ(instance->WantsMidi(), c.wantsMidi);
    RunCycle(&transport);
    instance->SetProcessing(false);
    instance->SetProcessing(true);
    RunCycle(&transport);
    if (!c.wantsMidi) {
      EXPECT_EQ(Probe().opcodeCalls[effProcessEvents], 0);
    } else {
      const std::vector<ProbeEvent> events = ReceivedEvents();
      ASSERT_EQ(events.size(), 32u);
      for (std::uint8_t channel = 0; channel < 16; ++channel) {
        const ProbeEvent& notesOff = events[2 * channel];
        const ProbeEvent& soundOff = events[2 * channel + 1];
        EXPECT_EQ(notesOff.status, 0xB0 + channel);
        EXPECT_EQ(notesOff.data1, 123);
        EXPECT_EQ(soundOff.status, 0xB0 + channel);
        EXPECT_EQ(soundOff.data1, 120);
        EXPECT_EQ(notesOff.deltaFrames | soundOff.deltaFrames | notesOff.data2 | soundOff.data2, 0);
      }
      RunCycle(&transport);  // sent once
      EXPECT_EQ(Probe().lastEventCount, 32);
      EXPECT_EQ(instance->Events().numEvents, 0);
    }
    master.DisconnectAll(nullptr);
    instance.reset();
  }
}

TEST_F(PortTest, AParameterTheUserDragsInTheEditorIgnoresQueuedChanges) {
  Open(GAIN_DLL);
  instance->BeginParameterEdit(0);
  PostParameter(10, 0, 0.9);
  PostParameter(10, 1, 0.7);
  RunCycle(&transport);
  EXPECT_FLOAT_EQ(instance->GetParameter(0), 0.5f);
  EXPECT_FLOAT_EQ(instance->GetParameter(1), 0.7f);
  instance->EndParameterEdit(0);
  PostParameter(position + 5, 0, 0.9);
  RunCycle(&transport);
  EXPECT_FLOAT_EQ(instance->GetParameter(0), 0.9f);
}

TEST_F(PortTest, WithWorkersTheFirstRenderWaitsAndALaterOneMixes) {
  Open(GAIN_DLL);
  transport.workers = 1;
  Begin(&transport);
  EXPECT_FALSE(Pull(&transport));
  EXPECT_TRUE(Port()->Queued());
  ASSERT_EQ(workList.Count(), 1);
  EXPECT_FALSE(Pull(&transport));  // still waiting: not listed twice
  EXPECT_EQ(workList.Count(), 1);
  EXPECT_EQ(Probe().processCalls, 0);

  std::thread worker([&] { static_cast<DevicePort*>(workList.PopFront())->RunWork(); });
  worker.join();
  EXPECT_FALSE(Port()->Queued());
  EXPECT_FALSE(Port()->ProcessPending());
  EXPECT_TRUE(Pull(&transport));
  End();
  EXPECT_EQ(Probe().processCalls, 1);
  EXPECT_FLOAT_EQ(Master(1, 3), source.Sample(1, 3));
}

TEST_F(PortTest, APortThatGoesAwayLeavesTheWorkList) {
  Open(GAIN_DLL);
  transport.workers = 1;
  Begin(&transport);
  EXPECT_FALSE(Pull(&transport));
  ASSERT_EQ(workList.Count(), 1);
  master.DisconnectAll(nullptr);
  instance.reset();
  EXPECT_EQ(workList.Count(), 0);
  EXPECT_EQ(workList.First(), nullptr);
}

// While another thread holds the device's buffer lock (a reconfiguration)
// the cycle does not wait: the block stays out of the mix.
TEST_F(PortTest, ABusyBufferLockNeverHoldsTheCycleUp) {
  Open(GAIN_DLL);
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    std::lock_guard<std::recursive_mutex> hold(instance->BufferLock());
    held = true;
    while (!release) std::this_thread::yield();
  });
  while (!held) std::this_thread::yield();
  RunCycle(&transport);
  EXPECT_TRUE(MasterSilent());
  EXPECT_EQ(Probe().processCalls, 0);
  release = true;
  holder.join();
  RunCycle(&transport);
  EXPECT_FALSE(MasterSilent());
}

// The engine's own cycle with workers: two ports ready at once go to the
// workers, and both outputs reach the master.
TEST(PortInEngine, PortsProcessedByTheWorkersMixIntoTheMaster) {
  EngineMessagePool messages;
  VstHost host{"Tarvik", "Tarvik"};
  AudioEngine engine;
  ASSERT_TRUE(engine.OpenOffline(48000, kFrames, false));
  engine.StartWorkers(2);
  ASSERT_EQ(engine.WorkerCount(), 2);
  SignalSource source;
  std::unique_ptr<VstPluginInstance> instances[2];
  StreamBuffer master{kFloat32, kLayoutStereo};
  ASSERT_TRUE(master.Configure(BlockSettings()));
  const float gains[2] = {0.5f, 1.5f};  // parameter 0 × 2
  for (int i = 0; i < 2; ++i) {
    instances[i] = OpenInstance(host, GAIN_DLL);
    ASSERT_NE(instances[i], nullptr);
    instances[i]->SetParameter(0, gains[i] / 2.0f);
    instances[i]->Configure(&engine, kFloat32, 0, 0);
    DevicePort& port = *instances[i]->Port();
    ASSERT_TRUE(port.Configure(BlockSettings()));
    ASSERT_TRUE(port.Connect(&source, 0, kLayoutStereo, 0, kLayoutStereo));
    ASSERT_TRUE(master.Connect(&port, 0, kLayoutStereo, 0, kLayoutStereo));
  }
  engine.SetMaster(&master);
  for (int cycle = 0; cycle < 3; ++cycle) {
    engine.ProcessCycle(kFrames);
    ASSERT_FALSE(master.OwnBlock()->silent) << cycle;
    const auto* left = reinterpret_cast<const float*>(master.OwnBlock()->Channel(0));
    const auto* right = reinterpret_cast<const float*>(master.OwnBlock()->Channel(1));
    for (std::int32_t frame : {0, 100, kFrames - 1}) {
      EXPECT_FLOAT_EQ(left[frame], 2.0f * source.Sample(0, frame)) << cycle << " " << frame;
      EXPECT_FLOAT_EQ(right[frame], 2.0f * source.Sample(1, frame)) << cycle << " " << frame;
    }
  }
  for (auto& instance : instances) {
    EXPECT_EQ(ProbeOf(*instance).processCalls, 3);
    EXPECT_FALSE(instance->Port()->Queued());
  }
  engine.SetMaster(nullptr);
  master.DisconnectAll(nullptr);
}

TEST(MidiEventPool, HandsOutEachRecordOncePerCycle) {
  MidiEventPool pool;
  pool.BeginCycle(1);
  for (std::int32_t i = 0; i < MidiEventPool::kCapacity; ++i) ASSERT_NE(pool.Take(i, 0x90, 60, 1), nullptr);
  EXPECT_EQ(pool.Take(0, 0x90, 60, 1), nullptr);
  pool.BeginCycle(1);  // the same cycle: still used up
  EXPECT_EQ(pool.Used(), MidiEventPool::kCapacity);
  pool.BeginCycle(3);
  const VstMidiEvent* event = pool.Take(7, 0x80, 61, 2);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->type, kVstMidiType);
  EXPECT_EQ(event->byteSize, 24);
  EXPECT_EQ(event->deltaFrames, 7);
  EXPECT_EQ(std::uint8_t(event->midiData[0]), 0x80);
  EXPECT_EQ(pool.Used(), 1);
}

}  // namespace
