// Output through the packets and the sender's schedule, looped back to an
// input: the order and the times at which messages leave, the device that
// is not ready, the send-rate limit, SysEx buffers and closing.

#include <gtest/gtest.h>

#include "tests/devices/midi/midi_port_fixture.h"

namespace tarvik_test {
namespace {

using Bytes3 = std::vector<std::uint8_t>;

class MidiOutputTest : public MidiPortTest {
 protected:
  MidiOutputTest() {
    output = OpenPort(MmeMidiPort::kOutput, L"Loop A");
    input = OpenPort(MmeMidiPort::kInput, L"Loop A");
    sender = &output->Sender();
  }

  std::int64_t InMs(std::uint32_t ms) const { return std::int64_t(driver.nowMs + ms) * 1000; }

  // (ms sent, first data byte) of every message the output sent.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> SentTimes(std::uint32_t device = 0) {
    std::vector<std::pair<std::uint32_t, std::uint8_t>> times;
    for (const auto& s : driver.SentOn(device)) times.emplace_back(s.ms, s.bytes.size() > 1 ? s.bytes[1] : s.bytes[0]);
    return times;
  }

  std::unique_ptr<MmeMidiPort> output;
  std::unique_ptr<MmeMidiPort> input;
  MidiOutputSender* sender = nullptr;
};

TEST_F(MidiOutputTest, MessagesLeaveAtTheirTimeAndArriveStampedAtTheInput) {
  const std::uint32_t t0 = driver.nowMs;
  ASSERT_TRUE(output->QueueShortMessage(InMs(10), 0x90, 60, 100));
  ASSERT_TRUE(output->QueueShortMessage(InMs(25), 0x80, 60, 40));
  ASSERT_TRUE(output->QueueShortMessage(0, 0xB0, 7, 90)) << "time 0 is at once";
  ASSERT_TRUE(output->CommitOutput());
  driver.Run(40);
  EXPECT_EQ(SentTimes(), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{
                             {t0 + 1, 7}, {t0 + 10, 60}, {t0 + 25, 60}}));
  const auto read = ReadAll(*input);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1], (ReadMessage{std::int64_t(t0 + 10) * 1000, {0x90, 60, 100}}));
  EXPECT_EQ(read[2], (ReadMessage{std::int64_t(t0 + 25) * 1000, {0x80, 60, 40}}));
}

TEST_F(MidiOutputTest, TwentyOneMessagesOfOneTimeGoOutAsTwoPacketsInOrder) {
  const std::int64_t at = InMs(5);
  for (std::uint8_t note = 0; note < 21; ++note) ASSERT_TRUE(output->QueueShortMessage(at, 0x90, note, 1));
  ASSERT_TRUE(output->CommitOutput());
  driver.Run(10);
  const auto sent = driver.SentOn(0);
  ASSERT_EQ(sent.size(), 21u);
  for (std::uint8_t note = 0; note < 21; ++note) EXPECT_EQ(sent[note].bytes[1], note);
  EXPECT_EQ(sender->FreePacketCount(), 2u) << "both packets came back";
}

TEST_F(MidiOutputTest, AnEarlierMessageStartsANewPacketAndTheScheduleOrdersThem) {
  ASSERT_TRUE(output->QueueShortMessage(InMs(20), 0x90, 1, 1));
  ASSERT_TRUE(output->QueueShortMessage(InMs(30), 0x90, 2, 1));
  ASSERT_TRUE(output->QueueShortMessage(InMs(10), 0x90, 3, 1));  // a second packet
  ASSERT_TRUE(output->QueueShortMessage(InMs(30), 0x90, 4, 1));
  ASSERT_TRUE(output->QueueShortMessage(InMs(20), 0x90, 5, 1));  // a third
  ASSERT_TRUE(output->CommitOutput());
  const std::uint32_t t0 = driver.nowMs;
  driver.Run(40);
  // Equal times keep the order of submission.
  EXPECT_EQ(SentTimes(), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{
                             {t0 + 10, 3}, {t0 + 20, 1}, {t0 + 20, 5}, {t0 + 30, 2}, {t0 + 30, 4}}));
}

TEST_F(MidiOutputTest, APacketDueNowIsSentOnTheNextTickWhileTheSenderWaitsForALaterOne) {
  ASSERT_TRUE(output->QueueShortMessage(InMs(150), 0x90, 1, 1));
  ASSERT_TRUE(output->CommitOutput());
  driver.Run(3);  // the sender now waits about 150 ms
  ASSERT_TRUE(output->QueueShortMessage(InMs(1), 0x90, 2, 1));
  ASSERT_TRUE(output->CommitOutput());
  const std::uint32_t t0 = driver.nowMs;
  driver.Run(2);
  EXPECT_EQ(SentTimes(), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{t0 + 1, 2}}));
}

TEST_F(MidiOutputTest, ADeviceThatIsNotReadyHoldsBackEveryPortForTwoHundredMilliseconds) {
  auto second = OpenPort(MmeMidiPort::kOutput, L"Loop B");
  ASSERT_TRUE(output->QueueShortMessage(InMs(1), 0x90, 1, 1));
  ASSERT_TRUE(second->QueueShortMessage(InMs(2), 0x90, 2, 1));
  ASSERT_TRUE(output->CommitOutput());
  ASSERT_TRUE(second->CommitOutput());
  driver.sendResult = kMidiErrorNotReady;
  const std::uint32_t t0 = driver.nowMs;
  driver.Run(50);
  driver.sendResult = kMidiNoError;
  driver.Run(200);
  // Tried at t0 + 1, then again once 200 ticks were skipped.
  EXPECT_EQ(SentTimes(0), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{t0 + 202, 1}}));
  EXPECT_EQ(SentTimes(1), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{t0 + 202, 2}}));
  EXPECT_TRUE(LastError().empty()) << "not ready is no failure";
}

TEST_F(MidiOutputTest, OtherSendFailuresAreLoggedAndTheMessageCountsAsSent) {
  ASSERT_TRUE(output->QueueShortMessage(0, 0x90, 1, 1));
  ASSERT_TRUE(output->QueueShortMessage(0, 0x90, 2, 1));
  ASSERT_TRUE(output->CommitOutput());
  driver.sendResult = 11;
  driver.Run(1);
  EXPECT_EQ(LastError(), L"midiOutShortMsg: 11");
  EXPECT_FALSE(sender->HasPacketsOf(*output));
}

TEST_F(MidiOutputTest, StatusBytesTellTheLengthAndSysExIsRefusedAsAShortMessage) {
  struct Case {
    std::uint8_t status;
    bool queued;
    std::size_t length;
  };
  for (const Case& c : std::vector<Case>{{0x80, true, 3}, {0xB5, true, 3}, {0xC0, true, 2}, {0xDF, true, 2},
                                         {0xE0, true, 3}, {0xF0, false, 0}, {0xF1, true, 2}, {0xF2, false, 0},
                                         {0xF3, false, 0}, {0xF6, false, 0}, {0xF7, false, 0}, {0xF8, true, 1},
                                         {0xFF, true, 1}}) {
    const std::size_t before = driver.SentOn(0).size();
    EXPECT_EQ(output->QueueShortMessage(0, c.status, 1, 2), c.queued) << int(c.status);
    output->CommitOutput();
    driver.Run(1);
    const auto& sent = driver.SentOn(0);
    ASSERT_EQ(sent.size(), before + (c.queued ? 1 : 0)) << int(c.status);
    if (c.queued) {
      EXPECT_EQ(sent.back().bytes.size(), c.length) << int(c.status);
    }
  }
  EXPECT_FALSE(input->QueueShortMessage(0, 0x90, 1, 1)) << "an input sends nothing";
  EXPECT_FALSE(input->CommitOutput());
}

TEST_F(MidiOutputTest, CommitsAreHeldBackBeyondTwoSecondsOfCableTimeUntilTheWindowDrains) {
  // 2100 three-byte messages: 6300 bytes in one window.
  for (int i = 0; i < 2100; ++i) {
    ASSERT_TRUE(output->QueueShortMessage(0, 0x90, 1, 1));
    if (i % 20 == 19) {
      ASSERT_TRUE(output->CommitOutput());
    }
  }
  ASSERT_TRUE(output->CommitOutput());
  ASSERT_TRUE(output->QueueShortMessage(0, 0x90, 2, 1));
  EXPECT_FALSE(output->CommitOutput());
  EXPECT_EQ(output->BytesPending(), 3u) << "the packet stays and keeps collecting";
  driver.Run(10);
  EXPECT_FALSE(output->CommitOutput());
  // 6300 bytes drain at 3125 a second: after 2016 ms the window is empty.
  driver.Run(2020);
  EXPECT_TRUE(output->CommitOutput());
  EXPECT_EQ(output->BytesPending(), 0u);
}

TEST_F(MidiOutputTest, SysExLeavesThroughABufferThatIsReusedOnceTheDeviceIsDone) {
  const std::vector<std::uint8_t> message = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  ASSERT_TRUE(output->QueueSysEx(0, Bytes(message), std::uint32_t(message.size())));
  ASSERT_TRUE(output->CommitOutput());
  driver.Run(1);
  ASSERT_TRUE(output->QueueSysEx(0, Bytes(message), std::uint32_t(message.size())));
  ASSERT_TRUE(output->CommitOutput());
  driver.Run(1);
  EXPECT_EQ(sender->SysExBufferCount(), 1u);
  const auto read = ReadAll(*input);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].bytes, message);
  EXPECT_EQ(read[1].bytes, message);

  // A buffer still waiting to be sent is not taken.
  ASSERT_TRUE(output->QueueSysEx(InMs(50), Bytes(message), std::uint32_t(message.size())));
  ASSERT_TRUE(output->QueueSysEx(InMs(50), Bytes(message), std::uint32_t(message.size())));
  EXPECT_EQ(sender->SysExBufferCount(), 2u);

  driver.prepareResult = 3;
  EXPECT_FALSE(output->QueueSysEx(0, Bytes(message), std::uint32_t(message.size())));
}

TEST_F(MidiOutputTest, ReleasingAHeaderWaitsWhileTheDeviceStillPlaysIt) {
  const std::vector<std::uint8_t> message = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  ASSERT_TRUE(output->QueueSysEx(0, Bytes(message), 6));
  ASSERT_TRUE(output->CommitOutput());
  driver.Run(1);
  driver.stillPlayingAnswers = 3;
  const std::uint32_t t0 = driver.nowMs;
  ASSERT_TRUE(output->QueueSysEx(0, Bytes(message), 6));  // reuses, so unprepares the old header
  EXPECT_EQ(driver.nowMs - t0, 3u);
  EXPECT_EQ(driver.stillPlayingAnswers, 0);

  // A device that never lets go holds the writer two seconds at most.
  driver.Run(1);
  ASSERT_TRUE(output->CommitOutput());
  driver.Run(1);
  driver.stillPlayingAnswers = 1 << 30;
  const std::uint32_t t1 = driver.nowMs;
  ASSERT_TRUE(output->QueueSysEx(0, Bytes(message), 6));
  EXPECT_LE(driver.nowMs - t1, 2000u);
}

TEST_F(MidiOutputTest, ClosingSendsWhatIsQueuedFirst) {
  ASSERT_TRUE(output->QueueShortMessage(InMs(300), 0x90, 1, 1));
  ASSERT_TRUE(output->CommitOutput());
  driver.onSleep = [this](std::uint32_t ms) {
    driver.nowMs -= ms;
    driver.Run(ms);
  };
  const std::uint32_t t0 = driver.nowMs;
  output->Close();
  EXPECT_EQ(SentTimes(), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{t0 + 300, 1}}));
  EXPECT_LT(driver.nowMs - t0, 500u);
}

TEST_F(MidiOutputTest, ClosingGivesUpOnADeviceThatNeverTakesItsOutput) {
  ASSERT_TRUE(output->QueueShortMessage(0, 0x90, 1, 1));
  ASSERT_TRUE(output->QueueShortMessage(0, 0x90, 2, 1));
  ASSERT_TRUE(output->CommitOutput());
  ASSERT_TRUE(output->QueueShortMessage(0, 0x90, 3, 1));  // never committed: dropped at once
  driver.sendResult = kMidiErrorNotReady;
  driver.onSleep = [this](std::uint32_t ms) {
    driver.nowMs -= ms;
    driver.Run(ms);
  };
  const std::size_t freeBefore = sender->FreePacketCount();
  const std::uint32_t t0 = driver.nowMs;
  output->Close();
  EXPECT_GE(driver.nowMs - t0, MmeMidiPort::kCloseDrainMs);
  EXPECT_LE(driver.nowMs - t0, MmeMidiPort::kCloseDrainMs + 100);
  EXPECT_TRUE(driver.SentOn(0).empty());
  EXPECT_EQ(sender->FreePacketCount(), freeBefore + 2) << "the unsent packet and the current one";
}

}  // namespace
}  // namespace tarvik_test
