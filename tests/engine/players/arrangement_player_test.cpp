// The arrangement player's timing output: MTC quarter frames with their
// drop-frame labels, MIDI clock at 24 per quarter note and metronome beats.

#include <gtest/gtest.h>

#include "engine/players/arrangement_player.h"
#include "model/events/event_edit_scope.h"
#include "tests/engine/players/player_rig.h"

using namespace tarvik_test;

namespace {

class ArrangementPlayerTest : public PlayerRig {
 protected:
  // 120 quarter notes a minute: a quarter (16384 ticks) lasts 0.5 s.
  ArrangementPlayerTest() { arrangement->SetTickBased(token, true); }
  std::vector<std::int64_t> Times(const std::vector<RoutedRenderCore::Sent>& sent) {
    std::vector<std::int64_t> times;
    for (const auto& s : sent) times.push_back(s.time);
    return times;
  }
};

TEST_F(ArrangementPlayerTest, MtcTimeLabelsCountDropFramesAt2997) {
  struct Case {
    std::uint8_t rateCode;
    std::uint32_t frames;
    std::uint8_t hours, minutes, seconds, frame;
  } cases[] = {
      {2, 1800, 0, 1, 0, 2},      // frames 0 and 1 of the minute are dropped
      {2, 1799, 0, 0, 59, 29},
      {2, 3598, 0, 2, 0, 2},
      {2, 17982, 0, 10, 0, 0},    // not in the tenth minute
      {2, 17982 + 1800, 0, 11, 0, 2},
      {1, 90000, 1, 0, 0, 0},     // 25 frames a second, one hour
      {0, 24 * 61 + 5, 0, 1, 1, 5},
      {3, 30 * 3600 * 25, 1, 0, 0, 0},  // hours wrap at 24
  };
  ArrangementPlayer player(&core);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    player.mtcRateCode = c.rateCode;
    player.mtcFrameCount = c.frames;
    player.UpdateMtcTime();
    EXPECT_EQ(player.mtcTime[0], c.frame);
    EXPECT_EQ(player.mtcTime[1], c.seconds);
    EXPECT_EQ(player.mtcTime[2], c.minutes);
    EXPECT_EQ(player.mtcTime[3], c.hours + c.rateCode * 32);
  }
}

TEST_F(ArrangementPlayerTest, QuarterFramesCarryTheTimeNibbleByNibbleEveryQuarterFrame) {
  core.sync = {true, false, 1};  // 25 frames a second: a quarter frame every 10 ms
  PlayArrangement(0);
  core.RenderBlock(token, 80000, nullptr);
  // Time 00:00:00:00 at rate code 1: the hours piece carries the code.
  const std::int64_t bytes[] = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x72, 0x02};
  ASSERT_EQ(core.quarterFrames.size(), 9u);  // the ninth starts the next pair of frames, 2 and 3
  for (std::size_t n = 0; n < 9; ++n) {
    EXPECT_EQ(core.quarterFrames[n].value, bytes[n]) << n;
    // Positions are ticks: each lies on the tick of its time.
    EXPECT_NEAR(double(core.quarterFrames[n].time), double(n) * 10000.0, 31.0) << n;
  }
}

TEST_F(ArrangementPlayerTest, AStartAfterZeroContinuesAtTheNextWholeFrame) {
  core.sync = {true, false, 1};
  // 0.5 s plus one tick: frame 12 has begun, so frame 13 comes next, at 0.52 s.
  PlayArrangement(16385);
  auto* player = static_cast<ArrangementPlayer*>(core.TopLevelPlayers().First());
  EXPECT_EQ(player->mtcFrameCount, 13u);
  EXPECT_EQ(player->mtcTime[0], 13);
  core.RenderBlock(token, 30000, nullptr);
  ASSERT_FALSE(core.quarterFrames.empty());
  EXPECT_EQ(core.quarterFrames[0].value, 0x0D);
  // Positions are ticks: the first quarter frame lies at the tick of 0.52 s.
  EXPECT_NEAR(double(core.quarterFrames[0].time), 20000.0 - 500000.0 / 16384.0, 31.0);
}

TEST_F(ArrangementPlayerTest, MidiClockGoesOutTwentyFourTimesAQuarterNote) {
  core.sync = {false, true, 3};
  PlayArrangement(0);
  core.RenderBlock(token, 999999, nullptr);
  const std::vector<std::int64_t> times = Times(core.clocks);
  ASSERT_EQ(times.size(), 48u);  // two quarters
  for (std::size_t k = 0; k < times.size(); ++k) {
    // Clock k lies at tick k * 16384 / 24 of its quarter.
    const std::int64_t tick = std::int64_t(k / 24) * 16384 + std::int64_t(k % 24) * 16384 / 24;
    EXPECT_NEAR(double(times[k]), double(tick) / 0.032768, 1.0) << k;
  }
  // A start inside a quarter continues with the next clock of that quarter.
  core.StopAllPlayers(token);
  core.clocks.clear();
  PlayArrangement(1000);  // between clocks 1 (682) and 2 (1365)
  core.RenderBlock(token, 20000, nullptr);
  ASSERT_FALSE(core.clocks.empty());
  EXPECT_NEAR(double(core.clocks[0].time), (1365.0 - 1000.0) / 0.032768, 1.0);
}

TEST_F(ArrangementPlayerTest, MetronomeBeatsCountTheBarOrTickOnceASecond) {
  PlayArrangement(0);
  core.RenderBlock(token, 2000000, nullptr);
  // No signature: 4/4 in quarter notes from 0.
  EXPECT_EQ(core.beats, (std::vector<RoutedRenderCore::Sent>{
                            {0, 0}, {500000, 1}, {1000000, 2}, {1500000, 3}, {2000000, 0}}));
  core.StopAllPlayers(token);
  core.beats.clear();
  arrangement->SetTickBased(token, false);
  PlayArrangement(100);  // sample-based: the next whole second, always a downbeat
  core.RenderBlock(token, 2100000, nullptr);
  EXPECT_EQ(core.beats, (std::vector<RoutedRenderCore::Sent>{{1000000 - 2268, 0}, {2000000 - 2268, 0}}));
  EXPECT_TRUE(core.clocks.empty());
}

TEST_F(ArrangementPlayerTest, TheTempoGoesToTheAudioEngineAtTheStartAndAtEachTempoEvent) {
  auto* slower = CreateEventOf<TempoEvent>();
  slower->Set(32768, 0, 4, 600000);  // 60 quarter notes a minute from 1 s on
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(slower, nullptr);
    scope.Commit();
  }
  PlayArrangement();
  core.RenderBlock(token, 1100000, nullptr);
  core.GetAudioEngine()->ProcessCycle(kBlock);
  const auto map = core.GetAudioEngine()->TempoMap();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].position, 0);
  EXPECT_DOUBLE_EQ(map[0].tempo, 120.0);
  EXPECT_EQ(map[1].position, kRate);
  EXPECT_DOUBLE_EQ(map[1].tempo, 60.0);
}

}  // namespace
