// What an input port's callback takes into its rings and how ReadInput
// hands it out: one message per read, under the stamp of its first byte.

#include <gtest/gtest.h>

#include <numeric>

#include "tests/devices/midi/midi_port_fixture.h"

namespace tarvik_test {
namespace {

using MidiPortInputTest = MidiPortTest;

std::vector<std::uint8_t> SysEx(std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = std::uint8_t(i % 0x70);
  bytes.front() = 0xF0;
  bytes.back() = 0xF7;
  return bytes;
}

TEST_F(MidiPortInputTest, ShortMessagesTakeTheirLengthFromTheFirstByte) {
  auto input = OpenPort(MmeMidiPort::kInput, L"Loop A");
  const std::int64_t start = input->StartTime();
  driver.nowMs += 7;
  driver.DeliverShort(0, 0x00403C90);  // note on
  driver.DeliverShort(0, 0x000000F8);  // clock
  driver.nowMs += 1;
  driver.DeliverShort(0, 0x00004512);  // a data byte without status
  driver.DeliverShort(0, 0x000005C3);  // program change
  driver.DeliverShort(0, 0x000203F2);  // song position
  driver.DeliverShort(0, 0x000011F1);  // quarter frame
  EXPECT_EQ(ReadAll(*input), (std::vector<ReadMessage>{{start + 7000, {0x90, 0x3C, 0x40}},
                                                       {start + 7000, {0xF8}},
                                                       {start + 8000, {0x12}},
                                                       {start + 8000, {0xC3, 0x05}},
                                                       {start + 8000, {0xF2, 0x03, 0x02}},
                                                       {start + 8000, {0xF1, 0x11}}}));
  std::int64_t stamp = 0;
  std::uint8_t buffer[512];
  EXPECT_EQ(input->ReadInput(stamp, buffer), 0u);
}

TEST_F(MidiPortInputTest, IgnoringDriverStampsDatesAMessageBackByItsCableTime) {
  MmeMidiPort input(driver, MmeMidiPort::kInput, L"Loop A");
  input.SetIgnoreDriverStamps(true);
  ASSERT_TRUE(input.Open());
  driver.nowMs = 5000;
  driver.DeliverShort(0, 0x00403C90);
  driver.DeliverShort(0, 0x000000FE);
  const auto read = ReadAll(input);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].stamp, 5000 * 1000 - 960);
  EXPECT_EQ(read[1].stamp, 5000 * 1000 - 320);
}

TEST_F(MidiPortInputTest, ALongSysExIsReadInChunksUnderItsOneStamp) {
  auto input = OpenPort(MmeMidiPort::kInput, L"Loop A");
  const std::vector<std::uint8_t> message = SysEx(1300);
  driver.nowMs += 3;
  driver.DeliverLong(0, message);
  driver.nowMs += 2;
  driver.DeliverShort(0, 0x00403C90);
  const auto read = ReadAll(*input);
  ASSERT_EQ(read.size(), 4u);
  std::vector<std::uint8_t> joined;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read[i].stamp, input->StartTime() + 3000);
    joined.insert(joined.end(), read[i].bytes.begin(), read[i].bytes.end());
  }
  EXPECT_EQ(read[0].bytes.size(), 512u);
  EXPECT_EQ(read[1].bytes.size(), 512u);
  EXPECT_EQ(joined, message);
  EXPECT_EQ(read[3], (ReadMessage{input->StartTime() + 5000, {0x90, 0x3C, 0x40}}));
}

TEST_F(MidiPortInputTest, InputThatDoesNotFitIsDroppedWhole) {
  auto input = OpenPort(MmeMidiPort::kInput, L"Loop A");
  // 1023 waiting stamps fill the stamp ring, though bytes are free.
  for (int i = 0; i < 1023; ++i) driver.DeliverShort(0, 0xF8);
  driver.DeliverShort(0, 0x00403C90);
  auto read = ReadAll(*input);
  ASSERT_EQ(read.size(), 1023u);
  EXPECT_EQ(read.back().bytes, std::vector<std::uint8_t>{0xF8});

  // 4095 bytes fit; the SysEx buffer that comes after them does not, but
  // the driver gets its buffer back all the same.
  std::vector<std::uint8_t> big = SysEx(4095);
  driver.DeliverLong(0, big);  // eight buffers
  driver.Run(1);
  driver.DeliverLong(0, SysEx(10));
  driver.Run(1);
  read = ReadAll(*input);
  std::size_t total = 0;
  for (const auto& m : read) total += m.bytes.size();
  EXPECT_EQ(total, 4095u);
  EXPECT_EQ(driver.QueuedBuffers(0), 10u);
}

TEST_F(MidiPortInputTest, ADriversByteCountBeyondTheBufferIsNotBelieved) {
  auto input = OpenPort(MmeMidiPort::kInput, L"Loop A");
  const std::vector<std::uint8_t> message = SysEx(512);
  driver.bytesRecordedOverride = 1000;
  driver.DeliverLong(0, message);
  const auto read = ReadAll(*input);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].bytes, message);
}

TEST_F(MidiPortInputTest, ReturnedBuffersAreQueuedAgainByTheSendersTick) {
  auto input = OpenPort(MmeMidiPort::kInput, L"Loop A");
  ASSERT_EQ(driver.QueuedBuffers(0), 10u);
  driver.DeliverLong(0, SysEx(1300));  // three buffers come back
  driver.DeliverLongError(0);          // and one with an error
  EXPECT_EQ(driver.QueuedBuffers(0), 6u);
  driver.Run(1);
  EXPECT_EQ(driver.QueuedBuffers(0), 10u);
  driver.Run(1);
  EXPECT_EQ(driver.QueuedBuffers(0), 10u) << "a tick without returned buffers adds none";
  EXPECT_EQ(ReadAll(*input).size(), 3u);
}

TEST_F(MidiPortInputTest, ClosingWithBuffersOutstandingStopsResetsAndUnpreparesThemAll) {
  auto input = OpenPort(MmeMidiPort::kInput, L"Loop A");
  driver.DeliverLong(0, SysEx(100));
  const int unpreparedBefore = driver.unprepares;
  input->Close();
  EXPECT_FALSE(input->IsOpen());
  EXPECT_EQ(driver.unprepares - unpreparedBefore, 10);
  EXPECT_EQ(driver.stops.size(), 1u);
  EXPECT_EQ(driver.resets.size(), 1u);
  EXPECT_EQ(driver.closes.size(), 1u);
  EXPECT_EQ(driver.QueuedBuffers(0), 0u);
  driver.Run(5);  // the sender no longer knows the port
  EXPECT_EQ(driver.addedBuffers.size(), 10u);
  input.reset();
}

}  // namespace
}  // namespace tarvik_test
