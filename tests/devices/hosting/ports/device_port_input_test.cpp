/*
 * Tests DevicePortInput::PrepareCycle, which readies a device's input for one audio block.
 * Messages come from a pool, are posted to a queue, and reach the list the port reads once the
 * queue is drained. The port clears the device's events, turns pending resets into controller
 * events, hands over the messages due before the block's end and leaves later ones in the list. A
 * recording device stands at the receiving end, so the tests can compare what arrived, what stayed
 * behind and which requests were consumed.
 */
#include "devices/hosting/ports/device_port_input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/messages/engine_message_pool.h"
#include "engine/messages/mpsc_queue.h"

namespace {

// A device that records what the port hands it, with the pool and list
// limits of the real one.
struct RecordingDevice : DevicePortTarget {
  struct Midi {
    std::int32_t delta;
    std::uint8_t status, data1, data2;
    bool operator==(const Midi&) const = default;
  };
  bool wantsMidi = true;
  bool failed = false;
  DeviceResetRequests requests;
  std::uint32_t sequenceSeen = 0;
  std::int32_t poolUsed = 0;
  std::int32_t clears = 0;
  std::vector<Midi> events;
  std::set<std::int32_t> inEdit;
  std::vector<std::pair<std::int32_t, float>> parameters;

  bool WantsMidi() const noexcept override { return wantsMidi; }
  bool IsFailed() const noexcept override { return failed; }
  // Hands out the requests and resets them in one step, so a second call finds none; this is how
  // the tests tell whether the port took them.
  DeviceResetRequests TakeResetRequests() noexcept override { return std::exchange(requests, {}); }
  std::uint32_t TransportSequenceSeen() const noexcept override { return sequenceSeen; }
  void SetTransportSequenceSeen(std::uint32_t sequence) noexcept override { sequenceSeen = sequence; }
  void ClearEvents() noexcept override {
    ++clears;
    events.clear();
  }
  std::int32_t SharedEventsUsed() const noexcept override { return poolUsed; }
  bool AppendMidiEvent(std::int32_t delta, const MidiMessageBytes& m) noexcept override {
    if (poolUsed >= 2048 || events.size() >= 512) return false;
    ++poolUsed;
    events.push_back({delta, m.status, m.data1, m.data2});
    return true;
  }
  bool IsParameterInEdit(std::int32_t index) const noexcept override { return inEdit.count(index) != 0; }
  void SetQueuedParameter(std::int32_t index, float value) noexcept override { parameters.emplace_back(index, value); }
};

struct PortInputTest : ::testing::Test {
  EngineMessagePool pool;
  MpscQueue queue;
  RecordingDevice device;
  DevicePortInput input;
  // Stage 1 and sequence 1. A fresh device has seen sequence 0, and going from 0 to 1 causes no
  // reset, so with this transport a fresh device gets reset controllers just when a test sets a
  // request.
  CycleTransport transport{1, 1};
  std::uint32_t cycle = 1;

  EngineMessage* Post(std::uint8_t kind, std::int64_t time) {
    EngineMessage* m = pool.Allocate();
    m->kind = kind;
    m->sampleTime = time;
    m->id.store(NextEngineMessageId());
    m->state.store(kMessagePosted, std::memory_order_release);
    queue.Push(m);
    return m;
  }
  EngineMessage* PostMidi(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    EngineMessage* m = Post(kMessageMidi, time);
    m->payload.midi = MidiMessageBytes{status, data1, data2, 0};
    return m;
  }
  EngineMessage* PostParameter(std::int64_t time, std::int32_t index, double value) {
    EngineMessage* m = Post(kMessageParameter, time);
    m->parameterIndex = index;
    m->payload.value = value;
    return m;
  }
  // One cycle of a block of 100 frames from start.
  bool Prepare(std::int64_t start, const CycleTransport* t) {
    // The new cycle number below matters because the port ignores a number it has already
    // prepared. With start 1000 the block covers frames 1000 to 1099.
    queue.Drain();
    return input.PrepareCycle(PortBlock{cycle++, start, 100, t}, queue.Events(), device);
  }
  std::vector<std::int64_t> ListedTimes() {
    std::vector<std::int64_t> times;
    for (EngineMessage* m = queue.Events().First(); m != nullptr; m = queue.Events().Next(m)) times.push_back(m->sampleTime);
    return times;
  }
  // The controllers the device received, as text per channel.
  static std::string Controllers(const std::vector<RecordingDevice::Midi>& events, std::uint8_t channel) {
    std::string text;
    for (const auto& e : events) {
      // 0xB0 to 0xBF are control changes on channels 0 to 15, and data1 is the controller number:
      // 120 is all sound off, 121 reset all controllers, 123 all notes off.
      if (e.status == 0xB0 + channel) text += (text.empty() ? "" : " ") + std::to_string(e.data1);
    }
    return text;
  }
};

TEST_F(PortInputTest, PreparesEachCycleOnce) {
  PostMidi(10, 0x90, 60, 100);
  queue.Drain();
  EXPECT_TRUE(input.PrepareCycle(PortBlock{7, 0, 100, &transport}, queue.Events(), device));
  PostMidi(20, 0x90, 62, 100);
  queue.Drain();
  // The message at frame 20 is due in this block, yet the repeated cycle number 7 stops the port
  // before it clears the events or takes the message.
  EXPECT_FALSE(input.PrepareCycle(PortBlock{7, 0, 100, &transport}, queue.Events(), device));
  EXPECT_EQ(device.clears, 1);
  EXPECT_EQ(device.events.size(), 1u);
  EXPECT_EQ(ListedTimes(), std::vector<std::int64_t>{20});
}

TEST_F(PortInputTest, ResetRulesSendTheDueControllersOnEveryChannel) {
  struct Case {
    const char* what;
    DeviceResetRequests requests;
    std::uint32_t seen, sequence;
    const char* controllers;  // per channel, in order
  };
  // A sound-off request also sends notes off, and a changed sequence sends the same pair unless
  // the device had seen 0. When all three are due, the order is 123, 121, 120.
  const Case cases[] = {
      {"nothing pending, same sequence", {}, 3, 3, ""},
      {"first sequence of a fresh device", {}, 0, 1, ""},
      {"sequence changed", {}, 3, 4, "123 120"},
      {"processing stopped (sound off)", {false, false, true}, 0, 0, "123 120"},
      {"notes off", {true, false, false}, 0, 0, "123"},
      {"controllers reset", {false, true, false}, 0, 0, "121"},
      {"all three", {true, true, true}, 5, 5, "123 121 120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool wantsMidi : {true, false}) {
      device = RecordingDevice{};
      device.wantsMidi = wantsMidi;
      device.requests = c.requests;
      device.sequenceSeen = c.seen;
      transport.sequence = c.sequence;
      Prepare(0, &transport);
      for (std::uint8_t channel = 0; channel < 16; ++channel)
        EXPECT_EQ(Controllers(device.events, channel), wantsMidi ? c.controllers : "") << int(channel);
      EXPECT_EQ(device.sequenceSeen, c.sequence);
      EXPECT_FALSE(device.requests.Any());
    }
  }
}

TEST_F(PortInputTest, ResetsNeedATransportBeforeStage2AndRoomInThePool) {
  device.requests.soundOff = true;
  Prepare(0, nullptr);  // no transport record: events cleared, nothing reset
  EXPECT_EQ(device.clears, 1);
  EXPECT_TRUE(device.events.empty());
  CycleTransport late{2, 1};
  Prepare(0, &late);  // stage 2: the event list is left as it is
  EXPECT_EQ(device.clears, 1);
  // The request has outlived both calls, the one without a transport and the one at stage 2; the
  // stage 1 call below is the one that takes it.
  EXPECT_TRUE(device.requests.soundOff);

  device.poolUsed = DevicePortInput::kResetPoolLimit;
  Prepare(0, &transport);
  EXPECT_TRUE(device.events.empty());
  EXPECT_FALSE(device.requests.soundOff);  // consumed although nothing could be sent
}

// The block starts at 1000, so the times 990 to 993 are stale. Losing a late note-off could leave
// a note sounding, while a late note-on would start one right after the reset.
TEST_F(PortInputTest, NotesOffDropsStaleItemsButDeliversStaleNoteOffs) {
  PostMidi(990, 0x91, 60, 100);          // stale note-on: dropped
  PostParameter(991, 2, 0.5);            // stale parameter change: dropped
  PostMidi(992, 0x81, 60, 0);            // note-off: delivered
  PostMidi(993, 0x92, 61, 0);            // note-on of velocity 0: delivered
  PostMidi(1010, 0x90, 64, 90);          // in the block: delivered
  device.requests.notesOff = true;
  Prepare(1000, &transport);
  const std::vector<RecordingDevice::Midi> expected = {{0, 0x81, 60, 0}, {0, 0x92, 61, 0}, {10, 0x90, 64, 90}};
  std::vector<RecordingDevice::Midi> notes;
  for (const auto& e : device.events)
    if ((e.status & 0xF0) != 0xB0) notes.push_back(e);
  EXPECT_EQ(notes, expected);
  EXPECT_TRUE(device.parameters.empty());
  EXPECT_TRUE(ListedTimes().empty());
}

TEST_F(PortInputTest, TakesTheItemsDueBeforeTheBlockEnd) {
  PostMidi(990, 0x90, 60, 100);  // 10 frames late: delta 0
  PostParameter(1020, 1, 0.25);
  PostParameter(1030, 3, 0.75);  // being dragged in the editor: discarded
  EngineMessage* withdrawn = PostMidi(1040, 0x90, 62, 100);
  PostMidi(1099, 0x80, 60, 0);
  PostMidi(1100, 0x90, 65, 100);  // the next block's
  device.inEdit.insert(3);
  // Drained by hand, not through Prepare, so that the message is already in the list as a posted
  // one when it is withdrawn.
  queue.Drain();
  withdrawn->state.store(kMessageWithdrawn);
  const std::int32_t freedBefore = EngineMessagesFreed().load();
  input.PrepareCycle(PortBlock{cycle++, 1000, 100, &transport}, queue.Events(), device);
  const std::vector<RecordingDevice::Midi> expected = {{0, 0x90, 60, 100}, {99, 0x80, 60, 0}};
  EXPECT_EQ(device.events, expected);
  EXPECT_EQ(device.parameters, (std::vector<std::pair<std::int32_t, float>>{{1, 0.25f}}));
  EXPECT_EQ(ListedTimes(), std::vector<std::int64_t>{1100});
  // The messages at 990, 1020, 1030, 1040 and 1099 are freed, whether delivered, discarded or
  // withdrawn. The counter is not tied to this test's pool, so the difference is compared.
  EXPECT_EQ(EngineMessagesFreed().load() - freedBefore, 5);
  EXPECT_EQ(withdrawn->state.load(), kMessageFree);

  device.failed = true;
  PostParameter(1150, 1, 0.5);
  Prepare(1100, &transport);
  EXPECT_EQ(device.parameters.size(), 1u);  // a failed device gets no calls
}

TEST_F(PortInputTest, MidiBeyondTheEventListIsDropped) {
  // Of the 600 notes, 512 fit the event list and 88 are refused; the pool limit of 2048 is not
  // reached. The refused ones leave the message list as well, rather than waiting for the next
  // block.
  for (int i = 0; i < 600; ++i) PostMidi(i % 100, 0x90, 60, 100);
  Prepare(0, &transport);
  EXPECT_EQ(device.events.size(), 512u);
  EXPECT_TRUE(ListedTimes().empty());
}

}  // namespace
