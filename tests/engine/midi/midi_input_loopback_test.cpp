// MIDI input as the input thread will take it: what a device sends arrives
// through the driver's callback and the port's rings, and the chunks that
// ReadInput gives are parsed with their stamps.

#include <gtest/gtest.h>

#include <utility>

#include "engine/midi/midi_input_parser.h"
#include "tests/devices/midi/midi_port_fixture.h"
#include "tests/engine/midi/recording_input_events.h"

namespace tarvik_test {
namespace {

class MidiInputLoopbackTest : public MidiPortTest {
 protected:
  MidiInputLoopbackTest() : input(OpenPort(MmeMidiPort::kInput, L"Loop A")) {}

  std::vector<ParsedEvent> ReadAndParse() {
    std::uint8_t chunk[MidiInputRings::kReadChunk];
    std::int64_t stamp = 0;
    while (const std::uint32_t n = input->ReadInput(stamp, chunk)) parser.Parse(chunk, n, stamp);
    return std::exchange(events.events, {});
  }

  std::int64_t At(std::uint32_t msAfterStart) const { return input->StartTime() + std::int64_t(msAfterStart) * 1000; }

  std::unique_ptr<MmeMidiPort> input;
  RecordingInputEvents events;
  MidiInputParser parser{events, MidiTransportFilter{true, 0x7F}};
};

TEST_F(MidiInputLoopbackTest, DeliveredMessagesParseWithTheStampsOfTheirFirstBytes) {
  driver.nowMs += 4;
  driver.DeliverShort(0, 0x00403C90);
  driver.DeliverLong(0, {0xF0, 0x41, 0xF8, 0x10, 0xF7});
  driver.nowMs += 3;
  driver.DeliverShort(0, 0x000000FA);
  driver.DeliverLong(0, {0x90, 0x3E, 0x40, 0x40, 0x40});  // running status in a buffer
  EXPECT_EQ(ReadAndParse(), (std::vector<ParsedEvent>{
                                {ParsedEvent::Channel, At(4), {0x90, 0x3C, 0x40}},
                                {ParsedEvent::SysEx, At(4), {0xF0, 0x41, 0x10, 0xF7}},
                                {ParsedEvent::Play, 0, {}},
                                {ParsedEvent::Channel, At(7), {0x90, 0x3E, 0x40}},
                                {ParsedEvent::Channel, At(7), {0x90, 0x40, 0x40}},
                            }));
}

TEST_F(MidiInputLoopbackTest, ASysExSpreadOverBuffersAndReadsIsOneMessage) {
  std::vector<std::uint8_t> message(1700, 0x15);
  message.front() = 0xF0;
  message.back() = 0xF7;
  message[600] = 0xF8;  // a clock byte that the device slipped in
  driver.nowMs += 2;
  driver.DeliverLong(0, message);
  driver.Run(1);  // the sender's tick gives the driver its buffers back
  const auto parsed = ReadAndParse();
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].kind, ParsedEvent::SysEx);
  EXPECT_EQ(parsed[0].stamp, At(2));
  EXPECT_EQ(parsed[0].bytes.size(), 1699u);
  EXPECT_EQ(driver.QueuedBuffers(0), 10u);
}

}  // namespace
}  // namespace tarvik_test
