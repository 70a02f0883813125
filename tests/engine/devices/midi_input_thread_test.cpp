// The MIDI input thread over the loopback driver: input passed through the
// routes with their transpositions, the recording ring, remote transport,
// the output pump and the engine's wake-up, and the pause handshake.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/devices/engine_devices_fixture.h"

namespace tarvik_test {
namespace {

class MidiInputThreadTest : public EngineDevicesTest {
 protected:
  MidiInputThreadTest() {
    AddInput(L"Loop A");
    AddOutput(L"Loop B");
  }

  void OpenWithListener() {
    devices.Open();
    listener = OpenPort(MmeMidiPort::kInput, L"Loop B");
  }

  MidiInputRoute& AddRoute(std::int32_t outputPort, std::uint8_t channel, std::int8_t inputTranspose,
                           std::int32_t trackTranspose) {
    auto route = std::make_unique<MidiInputRoute>();
    route->outputPort = outputPort;
    route->channel = channel;
    route->inputTranspose = inputTranspose;
    route->trackTranspose = trackTranspose;
    route->thru = true;
    MidiInputPort& input = *devices.MidiInputs()[0];
    input.routes.push_back(std::move(route));
    input.thru = true;
    return *input.routes.back();
  }

  struct RecordedEvent {
    std::int64_t time;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
  };
  std::vector<RecordedEvent> TakeRecorded() {
    std::vector<RecordedEvent> taken;
    MidiInputEventRing& ring = devices.InputRing();
    while (MidiInputEvent* e = ring.Peek()) {
      if (e->status == 0xF0)
        taken.push_back({e->time, {e->sysEx.get(), e->sysEx.get() + e->sysExLength}});
      else
        taken.push_back({e->time, {e->status, e->data1, e->data2}});
      ring.Pop();
    }
    return taken;
  }

  std::unique_ptr<MmeMidiPort> listener;
  MidiInputThread thread{engine, devices};
};

TEST_F(MidiInputThreadTest, ThruTransposesSkipsNotesOutOfRangeAndRecordsWhatCameIn) {
  OpenWithListener();
  MidiInputRoute& route = AddRoute(0, 2, 12, 12);
  thread.SetCapture(true);
  driver.nowMs += 5;
  Deliver(0, {0x90, 100, 0x50, 110, 0x50, 0x80, 100, 0x40, 0xB0, 7, 99});
  thread.Step();
  driver.Run(10);

  EXPECT_EQ(Received(*listener), (MidiBytesList{{0x92, 124, 0x50}, {0x82, 124, 0x40}, {0xB2, 7, 99}}));
  EXPECT_EQ(TakeRecorded(), (std::vector<RecordedEvent>{{5000, {0x90, 112, 0x50}},
                                                        {5000, {0x90, 122, 0x50}},
                                                        {5000, {0x80, 112, 0x40}},
                                                        {5000, {0xB0, 7, 99}}}));
  EXPECT_FALSE(route.HoldsSomething()) << "the note-off cleared the held note";
  EXPECT_GT(thread.LastOutputActivity(), -1);
  EXPECT_EQ(thread.PollInterval(), MidiInputThread::kFastPollMs) << "an input is passed through";
}

TEST_F(MidiInputThreadTest, HeldNotesAndBentPitchAreKeptPerRoute) {
  OpenWithListener();
  MidiInputRoute& route = AddRoute(0, 0, 0, -2);
  Deliver(0, {0x91, 60, 100, 0x91, 62, 0, 0xE1, 0, 0x50});
  thread.Step();
  EXPECT_TRUE(route.IsHeld(58));
  EXPECT_FALSE(route.IsHeld(60));
  EXPECT_TRUE(route.pitchBent);
}

TEST_F(MidiInputThreadTest, RecordingTakesSysExWithoutRealTimeBytesOnlyWhileCapturing) {
  OpenWithListener();
  driver.nowMs += 7;
  Deliver(0, {0xF0, 0x41, 0xF8, 0x10, 0xF7, 0x95, 1, 2});
  thread.Step();
  EXPECT_TRUE(TakeRecorded().empty());
  EXPECT_EQ(engine.wakes, 0);

  thread.SetCapture(true);
  Deliver(0, {0xF0, 0x41, 0xF8, 0x10, 0xF7, 0x95, 1, 2});
  thread.Step();
  EXPECT_EQ(TakeRecorded(), (std::vector<RecordedEvent>{{7000, {0xF0, 0x41, 0x10, 0xF7}}, {7000, {0x95, 1, 2}}}))
      << "without a route the message is recorded as it came";
  EXPECT_EQ(engine.wakes, 1) << "captured input wakes the engine";
}

TEST_F(MidiInputThreadTest, AFullRecordingRingDropsTheNewEvents) {
  OpenWithListener();
  thread.SetCapture(true);
  std::vector<std::uint8_t> notes;
  for (int i = 0; i < MidiInputEventRing::kCapacity + 20; ++i) notes.insert(notes.end(), {0x90, std::uint8_t(i & 127), 1});
  for (std::size_t at = 0; at < notes.size(); at += 300) {
    const auto end = std::min(notes.size(), at + 300);
    Deliver(0, {notes.begin() + std::ptrdiff_t(at), notes.begin() + std::ptrdiff_t(end)});
    driver.Run(1);
    thread.Step();
  }
  const auto recorded = TakeRecorded();
  ASSERT_EQ(recorded.size(), std::size_t(MidiInputEventRing::kCapacity - 1));
  EXPECT_EQ(recorded.back().bytes[1], std::uint8_t((MidiInputEventRing::kCapacity - 2) & 127));
}

TEST_F(MidiInputThreadTest, TransportMovesOnlyFromInputsThatAllowItAndForTheirId) {
  struct Case {
    bool remote;
    std::uint8_t id;
    std::vector<std::uint8_t> bytes;
    int plays, stops;
  };
  const Case cases[] = {
      {false, 0x7F, {0xFA, 0xFC, 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}, 0, 0},
      {true, 0x7F, {0xFA, 0xFB, 0xFC}, 2, 1},
      {true, 0x10, {0xF0, 0x7F, 0x10, 0x06, 0x02, 0xF7}, 1, 0},
      {true, 0x10, {0xF0, 0x7F, 0x11, 0x06, 0x02, 0xF7, 0xF0, 0x7F, 0x11, 0x06, 0x01, 0xF7}, 0, 0},
      {true, 0x10, {0xF0, 0x7F, 0x7F, 0x06, 0x09, 0xF7, 0xF0, 0x7F, 0x7F, 0x06, 0x03, 0xF7}, 1, 1},
  };
  for (const Case& c : cases) {
    devices.settings.midiInputs.clear();
    AddInput(L"Loop A", c.remote, c.id);
    devices.Open();
    engine.plays = engine.stops = 0;
    Deliver(0, c.bytes);
    thread.Step();
    EXPECT_EQ(engine.plays, c.plays) << "remote " << c.remote << " id " << int(c.id);
    EXPECT_EQ(engine.stops, c.stops) << "remote " << c.remote << " id " << int(c.id);
  }
}

TEST_F(MidiInputThreadTest, OutputIsPumpedAHundredMillisecondsAhead) {
  OpenWithListener();
  MidiPortQueue& queue = *devices.MidiOutputs()[0];
  engine.now = 1000000;
  queue.PushNoteOn(1050000, 0, 1, 1);
  queue.PushNoteOn(1150000, 0, 2, 1);
  thread.Step();
  EXPECT_EQ(queue.Waiting(), 1);
  EXPECT_EQ(thread.LastOutputActivity(), 1000000);
  engine.now = 1060000;
  thread.Step();
  EXPECT_EQ(queue.Waiting(), 0);
  driver.Run(1200);
  const auto& sent = driver.SentOn(1);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].ms, engine.originMs + 1050);
  EXPECT_EQ(sent[1].ms, engine.originMs + 1150);
}

TEST_F(MidiInputThreadTest, AFastPassWakesTheEngineWhenTheRenderedHorizonRunsShort) {
  devices.Open();
  engine.now = 1000000;
  engine.renderedUntil = 1600000;
  thread.Step();
  EXPECT_EQ(engine.wakes, 0) << "slow polling never wakes";
  thread.SetFast(true);
  thread.Step();
  EXPECT_EQ(engine.wakes, 1);
  engine.renderedUntil = 1600001;
  thread.Step();
  EXPECT_EQ(engine.wakes, 1);
  EXPECT_EQ(thread.PollInterval(), MidiInputThread::kFastPollMs);
  thread.SetFast(false);
  EXPECT_EQ(thread.PollInterval(), MidiInputThread::kSlowPollMs);
}

TEST_F(MidiInputThreadTest, SurfacesTakeTheirInputFirst) {
  surfaces.inputs[0] = L"Loop A";
  OpenWithListener();
  AddRoute(0, 0, 0, 0);
  surfaces.consume = true;
  thread.SetCapture(true);
  Deliver(0, {0x90, 60, 1, 0xF0, 0x43, 0xF7});
  thread.Step();
  EXPECT_EQ(surfaces.received, (MidiBytesList{{0x90, 60, 1}, {0xF0, 0x43, 0xF7}}));
  EXPECT_TRUE(TakeRecorded().empty()) << "consumed by a surface";
  driver.Run(5);
  EXPECT_TRUE(Received(*listener).empty());
}

TEST_F(MidiInputThreadTest, WhilePausedTheThreadLeavesThePortsAlone) {
  devices.Open();
  thread.SetCapture(true);
  ASSERT_TRUE(thread.Start());
  while (!devices.PauseMidiThread(nullptr)) {
  }
  Deliver(0, {0x90, 60, 1});
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(devices.InputRing().Empty()) << "no input is read while paused";
  devices.Open();  // the reopen the pause is for
  devices.ResumeMidiThread();
  Deliver(0, {0x90, 61, 1});
  for (int i = 0; i < 200 && devices.InputRing().Empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(devices.InputRing().Empty());
  EXPECT_EQ(devices.InputRing().Peek()->data1, 61);
  thread.Stop();
}

}  // namespace
}  // namespace tarvik_test
