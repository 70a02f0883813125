// MIDI parameter values on a port, read back through the loopback: the
// bytes of each kind, the parameter numbers sent once, and the channel
// state the chase relies on.

#include <gtest/gtest.h>

#include "engine/midi/midi_port_controller_output.h"
#include "tests/engine/midi/midi_queue_loopback.h"

namespace tarvik_test {
namespace {

using MidiControllerOutputTest = MidiQueueLoopbackTest;

// Cases share one queue and one channel, so SendAll has to drain the port after each of them.
// Otherwise the bytes of one case would turn up in the next comparison.
TEST_F(MidiControllerOutputTest, EachKindSendsItsBytes) {
  struct Case {
    MidiControllerSpec spec;
    std::int32_t value;
    Messages expected;
  };
  // A value of 300 is 2 * 128 + 44, so controller 7 gets its low part 44 on controller 39 (7 + 32)
  // first and then its high part 2. Pitch bend is centred on zero: 0 becomes 8192, which leaves as
  // 0x00, 0x40. The kind 0x30 matches no message and must queue nothing.
  const Case cases[] = {
      {{0, 7}, 300, {{0xB3, 39, 44}, {0xB3, 7, 2}}},
      {{0xE0}, -8192, {{0xE3, 0x00, 0x00}}},
      {{0xE0}, 0, {{0xE3, 0x00, 0x40}}},
      {{0xE0}, 8191, {{0xE3, 0x7F, 0x7F}}},
      {{0xA0, 60}, 99, {{0xA3, 60, 99}}},
      {{0xB0, 10}, 64, {{0xB3, 10, 64}}},
      {{0xC0}, 5, {{0xC3, 5}}},
      {{0xD0}, 77, {{0xD3, 77}}},
      {{0xB0, 10}, 200, {{0xB3, 10, 200 & 0x7F}}},  // never a status byte as data
      {{0x30}, 1, {}},
  };
  for (const Case& c : cases) {
    QueueMidiControllerOnPort(*queue, 1000, 3, c.spec, c.value);
    EXPECT_EQ(SendAll(), c.expected) << "kind " << int(c.spec.kind) << " value " << c.value;
  }
}

TEST_F(MidiControllerOutputTest, ParameterNumbersAreSentOnceAndSwitchingKindsSendsThemAgain) {
  // Both specs carry the same number, 130, which splits into 1 and 2. Only the last field decides
  // between controllers 101/100 and 99/98.
  const MidiControllerSpec rpn{1, 0, (1 << 7) | 2, false};
  const MidiControllerSpec nrpn{2, 0, (1 << 7) | 2, true};
  QueueMidiControllerOnPort(*queue, 1000, 0, rpn, 300);
  QueueMidiControllerOnPort(*queue, 2000, 0, rpn, 301);
  QueueMidiControllerOnPort(*queue, 3000, 0, nrpn, 5);
  QueueMidiControllerOnPort(*queue, 4000, 0, rpn, 1);
  // The second RPN value sends only its data bytes, because the number is still selected. The NRPN
  // value 5 arrives as 5 on controller 6, while the RPN value 1 arrives as 1 on controller 38.
  EXPECT_EQ(SendAll(), (Messages{{0xB0, 101, 1}, {0xB0, 100, 2}, {0xB0, 38, 44}, {0xB0, 6, 2},
                                 {0xB0, 38, 45}, {0xB0, 6, 2},
                                 {0xB0, 99, 1}, {0xB0, 98, 2}, {0xB0, 38, 0}, {0xB0, 6, 5},
                                 {0xB0, 101, 1}, {0xB0, 100, 2}, {0xB0, 38, 1}, {0xB0, 6, 0}}));
}

TEST_F(MidiControllerOutputTest, BankSelectsAndProgramChangesUpdateTheChannelState) {
  QueueMidiControllerOnPort(*queue, 1000, 2, {0xB0, 0}, 5);
  QueueMidiControllerOnPort(*queue, 1000, 2, {0xB0, 32}, 6);
  QueueMidiControllerOnPort(*queue, 1000, 2, {0xC0}, 7);
  // Nothing has been pumped yet: the channel state changes when a message is queued, not when it
  // is sent.
  const MidiPortChannelState& state = queue->Channel(2);
  EXPECT_EQ(state.controller0, 5);
  EXPECT_EQ(state.controller32, 6);
  EXPECT_EQ(state.program, 7);
  EXPECT_EQ(state.bankMsb, 5);
  EXPECT_EQ(state.bankLsb, 6);
  EXPECT_EQ(queue->Channel(1).program, kNoMidiValue);
}

}  // namespace
}  // namespace tarvik_test
