// Program and device-mode chase on a port, read back through the loopback:
// only the difference goes out, at the placed time.

#include <gtest/gtest.h>

#include "engine/midi/midi_port_chase.h"
#include "tests/engine/midi/midi_queue_loopback.h"

namespace tarvik_test {
namespace {

using MidiPortChaseTest = MidiQueueLoopbackTest;

constexpr std::int32_t kBoth = 5;

TEST_F(MidiPortChaseTest, OnlyTheDifferenceIsSent) {
  // The word packs the bank into its upper bits: 3 * 16384 + 4 * 128 + 10 = 49674.
  const std::int32_t word = (3 << 14) | (4 << 7) | 10;  // MSB 3, LSB 4, program 10
  const std::int64_t at = PlaceChase(*queue, 1, 1000000);
  EXPECT_EQ(at, 500000);
  EXPECT_TRUE(ChaseProgramOnPort(*queue, 1, at, MidiProgramRequest::FromPreset(kBoth, word)));
  EXPECT_FALSE(ChaseProgramOnPort(*queue, 1, at, MidiProgramRequest::FromPreset(kBoth, word)));
  const std::int32_t newLsb = (3 << 14) | (9 << 7) | 10;
  // Only the LSB differs, yet the MSB, the LSB and the program all go out again, because a bank
  // select takes effect with the program change that follows it.
  EXPECT_TRUE(ChaseProgramOnPort(*queue, 1, at, MidiProgramRequest::FromPreset(kBoth, newLsb)));
  EXPECT_FALSE(ChaseProgramOnPort(*queue, 1, at, MidiProgramRequest::FromPreset(2, 10)))
      << "a program-only preset ignores the bank";

  queue->Channel(1).latestTime = 0;
  // The chases were placed at 500000, so the driver's clock and the pump's time both have to move
  // past that.
  driver.Run(600);  // the pump sends the program table's entries when they fall due
  PumpPortQueue(*queue, 600000, std::int64_t(origin) * 1000);
  driver.Run(20);
  // Two chases sent something, and two reset messages on controller 121 come with them. They
  // arrive after both program changes.
  EXPECT_EQ(Received(), (Messages{{0xB1, 0, 3}, {0xB1, 32, 4}, {0xC1, 10},
                                  {0xB1, 0, 3}, {0xB1, 32, 9}, {0xC1, 10},
                                  {0xB1, 121, 0}, {0xB1, 121, 0}}));
}

TEST_F(MidiPortChaseTest, PlacementKeepsToTheChannelAndTheQuietTime) {
  struct Case {
    std::int64_t latest, quietUntil, requested, placed;
  };
  // A chase is placed half a second before the requested time, but not before 0, the channel's
  // latest message or the end of the quiet time. For a request at 900000 that gives 400000, which
  // a quiet time until 700000 pushes back to 700000.
  const Case cases[] = {
      {0, 0, 200000, 0},
      {300000, 0, 200000, 300000},
      {0, 0, 900000, 400000},
      {0, 700000, 900000, 700000},
  };
  for (const Case& c : cases) {
    queue->Channel(0).latestTime = c.latest;
    queue->quietUntil = c.quietUntil;
    EXPECT_EQ(PlaceChase(*queue, 0, c.requested), c.placed) << c.requested;
    // The placed time is written back to the channel, so the next chase cannot land before this
    // one.
    EXPECT_EQ(queue->Channel(0).latestTime, c.placed);
  }
}

TEST_F(MidiPortChaseTest, ADeviceModeIsSentOnceAndItsChangeForgetsThePrograms) {
  const std::uint8_t mode[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7};
  MidiDeviceModeRequest request{7, 1, mode, sizeof mode};
  // The channel needs a known program first, or there would be nothing for the mode change to
  // forget.
  ChaseProgramOnPort(*queue, 0, 0, {5, 255, 255});
  EXPECT_TRUE(ChaseDeviceModeOnPort(*queue, 0, 1000000, request));
  EXPECT_TRUE(IsDeviceModeCurrent(*queue, 7, 1));
  EXPECT_EQ(queue->Channel(0).program, kNoMidiValue) << "the mode's device state is unknown";
  EXPECT_FALSE(ChaseDeviceModeOnPort(*queue, 0, 2000000, request));
  // The mode number is still 7, but a new change stamp means its contents were edited, so it has
  // to go out again.
  request.changeStamp = 2;
  EXPECT_TRUE(ChaseDeviceModeOnPort(*queue, 0, 3000000, request));
  // Program 5 was already sent at the start and is sent again here, because the mode made the port
  // forget it.
  EXPECT_TRUE(ChaseProgramOnPort(*queue, 0, 0, {5, 255, 255}));
  EXPECT_FALSE(IsDeviceModeCurrent(*queue, 7, 2)) << "a program change leaves the mode";
}

}  // namespace
}  // namespace tarvik_test
