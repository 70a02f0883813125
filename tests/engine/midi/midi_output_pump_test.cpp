// The pump from a port queue to its port, looped back to an input of the
// loopback driver: what leaves, when, and in which bytes.

#include <gtest/gtest.h>

#include "tests/engine/midi/midi_queue_loopback.h"

namespace tarvik_test {
namespace {

using MidiOutputPumpTest = MidiQueueLoopbackTest;

TEST_F(MidiOutputPumpTest, NoteOffsLeaveInTheBytesTheQueueChose) {
  queue->PushNoteOn(1000, 0, 60, 100);
  // A release velocity of 64 leaves as a note-on with velocity 0. The 40 below needs a real
  // note-off, because the short form has no room for a release velocity.
  queue->PushNoteOff(2000, 0, 60, 64);
  queue->PushNoteOff(3000, 0, 61, 40);
  EXPECT_TRUE(Pump(0));
  driver.Run(10);
  EXPECT_EQ(Received(), (Messages{{0x90, 60, 100}, {0x90, 60, 0}, {0x80, 61, 40}}));
}

TEST_F(MidiOutputPumpTest, OnlyWhatFallsDueWithinAHundredMillisecondsIsHandedOn) {
  // Times are in microseconds and the limit is inclusive: from time 0 the pump takes 100000 but
  // leaves 100001.
  queue->PushNoteOn(50000, 0, 1, 1);
  queue->PushNoteOn(100000, 0, 2, 1);
  queue->PushNoteOn(100001, 0, 3, 1);
  Pump(0);
  EXPECT_EQ(queue->Waiting(), 1);
  driver.Run(150);
  EXPECT_EQ(Received(), (Messages{{0x90, 1, 1}, {0x90, 2, 1}}));
  const auto& sent = driver.SentOn(0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].ms, origin + 50) << "sent at its own time, not at the pump's";
  EXPECT_EQ(sent[1].ms, origin + 100);

  EXPECT_FALSE(Pump(0)) << "nothing new is due";
  // One microsecond later the limit is 100001, which lets the last note through.
  Pump(1);
  EXPECT_EQ(queue->Waiting(), 0);
}

TEST_F(MidiOutputPumpTest, QueuedOutOfOrderADueEntryBehindALaterOneStillLeaves) {
  queue->PushNoteOn(1000000, 0, 1, 1);
  queue->PushNoteOn(0, 0, 2, 1);
  queue->PushNoteOn(2000000, 0, 3, 1);
  queue->PushNoteOn(1500000, 0, 4, 1);
  ASSERT_TRUE(queue->IsUnsorted());
  // Only the entry at 0 is due, though it sits behind the one at 1 s. The entries at 1 s, 2 s and
  // 1.5 s stay in that order, so the flag has to stay up.
  Pump(0);
  driver.Run(2);
  EXPECT_EQ(Received(), (Messages{{0x90, 2, 1}}));
  EXPECT_TRUE(queue->IsUnsorted()) << "2 s before 1.5 s is still out of order";
  // The limit is now 1.55 s, so the entries at 1 s and 1.5 s leave together, the second from
  // behind the one at 2 s.
  Pump(1450000);
  EXPECT_FALSE(queue->IsUnsorted()) << "only the entry at 2 s is left";
  driver.Run(1600);
  EXPECT_EQ(Received(), (Messages{{0x90, 1, 1}, {0x90, 4, 1}}));
}

TEST_F(MidiOutputPumpTest, WithdrawnEntriesAreDroppedAndSysExIsHandedOver) {
  queue->PushNoteOn(0, 0, 1, 1);
  queue->PushNoteOn(0, 0, 2, 1);
  // A withdrawn entry keeps its slot in the queue, and the pump has to skip it when it gets there.
  queue->EntryAt(1).withdrawn = 1;
  const std::vector<std::uint8_t> sysEx = {0xF0, 0x43, 0x10, 0xF7};
  queue->PushSysEx(0, sysEx.data(), 4);
  Pump(0);
  driver.Run(2);
  EXPECT_EQ(Received(), (Messages{{0x90, 1, 1}, sysEx}));
  // The pump passes the buffer itself to the port, so the entry no longer owns it.
  EXPECT_EQ(queue->EntryAt(2).sysEx, nullptr);
}

TEST_F(MidiOutputPumpTest, ProgramChangesLeaveWhenDueWithTheirBankSelects) {
  ASSERT_TRUE(queue->QueueProgramChange(2, 0, 5, 1, 2));
  ASSERT_TRUE(queue->QueueProgramChange(3, 0, 6, kNoMidiValue, kNoMidiValue));
  ASSERT_TRUE(queue->QueueProgramChange(3, 0, 7, kNoMidiValue, 9));
  ASSERT_TRUE(queue->QueueProgramChange(4, 5000, 8, kNoMidiValue, kNoMidiValue));
  // This cancels programs 6 and 7 only. Program 10 is queued afterwards and is the one that
  // channel 3 sends.
  queue->ProgramTable(3).CancelAll();
  ASSERT_TRUE(queue->QueueProgramChange(3, 0, 10, kNoMidiValue, kNoMidiValue));
  // Program changes wait for their own time: the one at 5000 stays behind, although a note that
  // close would already be handed on.
  EXPECT_TRUE(Pump(0));
  driver.Run(2);
  EXPECT_EQ(Received(), (Messages{{0xB2, 0, 1}, {0xB2, 32, 2}, {0xC2, 5}, {0xC3, 10}}));
  EXPECT_TRUE(queue->TakeProgramPending()) << "the one due later keeps the flag";
  // The check above cleared the flag by taking it, so it is raised again before the next pump.
  queue->MarkProgramPending();
  Pump(5000);
  driver.Run(2);
  EXPECT_EQ(Received(), (Messages{{0xC4, 8}}));
  EXPECT_FALSE(queue->TakeProgramPending());
}

}  // namespace
}  // namespace tarvik_test
