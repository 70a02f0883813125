// The pushes of a MIDI port's output queue: the bytes they queue, the full
// rule, the unsorted flag, device resets and the pending program changes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/midi/midi_port_queue.h"

namespace tarvik_test {
namespace {

struct Queued {
  std::int64_t time;
  std::uint8_t status, data1, data2;
  std::int64_t length;
  friend bool operator==(const Queued&, const Queued&) = default;
};

// Walks from the read index to the write index, wrapping at the capacity. Equal indices mean an
// empty queue and give an empty list.
std::vector<Queued> Entries(MidiPortQueue& queue) {
  std::vector<Queued> entries;
  for (std::int32_t i = queue.ReadIndex(); i != queue.WriteIndex(); i = (i + 1) % MidiPortQueue::kCapacity) {
    const MidiPortEntry& e = queue.EntryAt(i);
    entries.push_back({e.time, e.status, e.data1, e.data2, e.length});
  }
  return entries;
}

TEST(MidiPortQueueTest, PushesQueueTheBytesOfTheirMessages) {
  // There is no port behind the queue, since these tests only look at what the pushes leave in it.
  MidiPortQueue queue(nullptr);
  queue.PushNoteOn(10, 3, 60, 100);
  queue.PushNoteOff(20, 3, 60, 64);
  queue.PushNoteOff(30, 3, 61, 40);
  queue.PushMessage(40, 15, 0xB0, 7, 90);
  queue.PushShortMessage(50, 2, 0xC0, 5);
  // The channel goes into the low four bits of the status: 0xB0 on channel 15 becomes 0xBF. A
  // two-byte message has length 2 and a zero in its unused data byte.
  EXPECT_EQ(Entries(queue), (std::vector<Queued>{{10, 0x93, 60, 100, 3},
                                                 {20, 0x93, 60, 0, 3},
                                                 {30, 0x83, 61, 40, 3},
                                                 {40, 0xBF, 7, 90, 3},
                                                 {50, 0xC2, 5, 0, 2}}));
  EXPECT_EQ(queue.Channel(3).latestTime, 30);
  EXPECT_EQ(queue.Channel(3).used, 1);
  EXPECT_EQ(queue.Channel(4).used, 0);
  EXPECT_FALSE(queue.IsUnsorted());
}

TEST(MidiPortQueueTest, TheTwoThousandFiveHundredthPushIsDropped) {
  MidiPortQueue queue(nullptr);
  // The times run from 0 to 2498, so the latest time shows below whether one of the dropped pushes
  // at 5000 got through.
  for (int i = 0; i < 2499; ++i) queue.PushNoteOn(i, 0, 1, 1);
  EXPECT_EQ(queue.Waiting(), 2499);
  queue.PushNoteOn(5000, 1, 2, 2);
  std::vector<std::uint8_t> sysEx = {0xF0, 0x01, 0xF7};
  queue.PushSysEx(5000, sysEx.data(), 3);
  EXPECT_EQ(queue.Waiting(), 2499);
  EXPECT_EQ(queue.LatestTime(), 2498);
  EXPECT_EQ(queue.Channel(1).used, 0) << "a dropped message leaves its channel alone";

  // One taken by the consumer makes room for one.
  queue.EntryAt(queue.ReadIndex()).status = 0;
  // The read index is still 0 here, so adding one needs no wrap at the capacity.
  queue.SetReadIndex(queue.ReadIndex() + 1);
  queue.PushNoteOn(5000, 1, 2, 2);
  EXPECT_EQ(queue.Waiting(), 2499);
  EXPECT_EQ(queue.Channel(1).used, 1);
}

TEST(MidiPortQueueTest, AnEarlierTimeThanTheLatestQueuedMarksTheQueueUnsorted) {
  MidiPortQueue queue(nullptr);
  queue.PushNoteOn(10, 0, 1, 1);
  queue.PushNoteOn(30, 0, 1, 1);
  EXPECT_FALSE(queue.IsUnsorted());
  // The note at 20 comes after the one at 30 and raises the flag, but the latest time stays the
  // maximum, 30, rather than the last time pushed.
  queue.PushNoteOn(20, 0, 1, 1);
  EXPECT_TRUE(queue.IsUnsorted());
  EXPECT_EQ(queue.LatestTime(), 30);
  EXPECT_TRUE(queue.TakeUnsorted());
  EXPECT_FALSE(queue.TakeUnsorted()) << "taking clears it";

  // Into an emptied queue any time is in order.
  queue.SetReadIndex(queue.WriteIndex());
  // The time 5 is earlier than the old latest time of 30. Once the queue is empty that no longer
  // counts, and the latest time starts over at 5.
  queue.PushNoteOn(5, 0, 1, 1);
  EXPECT_FALSE(queue.IsUnsorted());
  EXPECT_EQ(queue.LatestTime(), 5);
}

TEST(MidiPortQueueTest, DeviceResetMessagesMakeThePortForgetWhatItSent) {
  const std::vector<std::vector<std::uint8_t>> resets = {
      {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
      {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
      {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
      {0xF0, 0x41, 0x10, 0x42, 0x11, 0x48, 0x00, 0x00, 0x00, 0x1D, 0x10, 0x0B, 0xF7},
  };
  // A reset has to match in full: these are one byte short, different in one byte, and one byte
  // too long.
  const std::vector<std::vector<std::uint8_t>> others = {
      {0xF0, 0x41, 0x10, 0x42, 0x11, 0x48, 0x00, 0x00, 0x00, 0x1D, 0x10, 0xF7},  // 12 of the 13 bytes
      {0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7},                                      // GM System Off
      {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0x00, 0xF7},
  };
  // Gives channel 4 and the device mode values other than their defaults, so that each check below
  // can tell a forgotten value from one that was never set.
  auto prepared = [] {
    auto queue = std::make_unique<MidiPortQueue>(nullptr);
    queue->PushNoteOn(100, 4, 1, 1);
    EXPECT_TRUE(queue->QueueProgramChange(4, 100, 7, 1, 2));
    queue->Channel(4).rpn = 3;
    queue->deviceMode = 1;
    return queue;
  };
  for (const auto& reset : resets) {
    auto queue = prepared();
    queue->PushSysEx(1000, reset.data(), std::int64_t(reset.size()));
    const MidiPortChannelState& c = queue->Channel(4);
    // The quiet time runs for 250 ms from the reset's own time, here until 1250000. PlaceChase
    // puts nothing before it, which gives the device time to finish its reset.
    EXPECT_EQ(queue->quietUntil, 1000 + 250000) << reset.size();
    EXPECT_EQ(queue->deviceMode, 0) << reset.size();
    EXPECT_EQ(c.program, kNoMidiValue) << reset.size();
    EXPECT_EQ(c.bankMsb, kNoMidiValue) << reset.size();
    EXPECT_EQ(c.controller32, kNoMidiValue) << reset.size();
    EXPECT_EQ(c.rpn, -1) << reset.size();
    EXPECT_EQ(c.latestTime, 0) << reset.size();
    EXPECT_EQ(c.used, 1) << "a used channel stays used";
    // The channel's memory of the program is gone, but the change still waiting in the table is
    // sent. ResetChannels differs here, as it cancels such entries.
    ASSERT_NE(queue->ProgramTable(4).Front(), nullptr) << "the pending program change stays";
    EXPECT_EQ(queue->ProgramTable(4).Front()->program.load(), 7);
  }
  for (const auto& other : others) {
    auto queue = prepared();
    queue->PushSysEx(1000, other.data(), std::int64_t(other.size()));
    EXPECT_EQ(queue->quietUntil, 0) << other.size();
    EXPECT_EQ(queue->Channel(4).program, 7) << other.size();
  }
}

TEST(MidiPortQueueTest, SysExIsKeptOrCopied) {
  MidiPortQueue queue(nullptr);
  std::vector<std::uint8_t> lent = {0xF0, 0x41, 0xF7};
  queue.PushSysEx(5, lent.data(), 3);
  // Changing the caller's buffer after the push shows whether the queue made its own copy or kept
  // the pointer.
  lent[1] = 0;
  auto owned = std::make_unique<std::uint8_t[]>(3);
  std::uint8_t* handed = owned.get();
  queue.PushSysEx(6, std::move(owned), 3);
  const MidiPortEntry& first = queue.EntryAt(0);
  EXPECT_EQ(first.status, 0xF0);
  EXPECT_EQ(first.length, 3);
  EXPECT_EQ(first.sysEx[1], 0x41) << "a lent buffer is copied";
  EXPECT_EQ(queue.EntryAt(1).sysEx.get(), handed) << "an owned one is kept";
}

TEST(MidiPortQueueTest, ResettingChannelsCancelsPendingProgramsButKeepsUsedFlags) {
  MidiPortQueue queue(nullptr);
  queue.PushNoteOn(100, 2, 1, 1);
  ASSERT_TRUE(queue.QueueProgramChange(2, 100, 9, kNoMidiValue, kNoMidiValue));
  queue.deviceMode = 1;
  queue.ResetChannels();
  EXPECT_EQ(queue.deviceMode, 0);
  EXPECT_EQ(queue.Channel(2).program, kNoMidiValue);
  EXPECT_EQ(queue.Channel(2).used, 1);
  ASSERT_NE(queue.ProgramTable(2).Front(), nullptr);
  // Cancelling sets a bit in the entry's program and leaves the entry at the front of the table,
  // to be passed over when the table is read.
  EXPECT_NE(queue.ProgramTable(2).Front()->program.load() & kProgramCancelled, 0);
}

TEST(MidiPortQueueTest, AProgramChangeThatFindsTheTableFullLeavesTheProgramUnknown) {
  MidiPortQueue queue(nullptr);
  // The table has room for nine entries per channel. The channel state follows the last one
  // queued, program 8, before any of them is sent.
  for (std::uint8_t p = 0; p < 9; ++p) ASSERT_TRUE(queue.QueueProgramChange(1, 10 + p, p, 3, 4));
  EXPECT_TRUE(queue.TakeProgramPending());
  EXPECT_EQ(queue.Channel(1).program, 8);
  EXPECT_EQ(queue.Channel(1).bankMsb, 3);
  EXPECT_EQ(queue.Channel(1).controller32, 4);

  // The tenth change is refused and clears the remembered program and bank. If program 8 stayed on
  // record, a later chase could find no difference and send nothing.
  EXPECT_FALSE(queue.QueueProgramChange(1, 20, 42, 5, 6));
  const MidiPortChannelState& c = queue.Channel(1);
  EXPECT_EQ(c.program, kNoMidiValue) << "the device never got program 42, nor still has 8 for sure";
  EXPECT_EQ(c.bankMsb, kNoMidiValue);
  EXPECT_EQ(c.bankLsb, kNoMidiValue);
  EXPECT_EQ(c.controller0, kNoMidiValue);

  // Once the pump took one, the next chase gets its entry in.
  queue.ProgramTable(1).Pop();
  // The Pop above frees one slot, so the same change now goes in and the channel's program is
  // known again.
  EXPECT_TRUE(queue.QueueProgramChange(1, 20, 42, 5, 6));
  EXPECT_EQ(queue.Channel(1).program, 42);
}

}  // namespace
}  // namespace tarvik_test
