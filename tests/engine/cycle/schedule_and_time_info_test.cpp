// The tempo and time-signature schedules and the VST time information
// built from them.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/engine/cycle/engine_rig.h"

namespace tarvik_test {
namespace {

std::vector<std::int64_t> TempoTimes(const AudioEngine& engine) {
  std::vector<std::int64_t> times;
  for (const TempoMapEntry& e : engine.TempoMap()) times.push_back(e.position);
  return times;
}

TEST(EngineSchedules, AnEarlyItemPullsTheLaterQueuedTimesDownAndKeepsTheOrder) {
  EngineRig rig(48000, 64, false);
  const double tempos[] = {100, 110, 120, 130, 140};
  const std::int64_t times[] = {0, 5000, 9000, 3000, 7000};
  for (int i = 0; i < 5; ++i) rig.engine->PostTempo(times[i], 0, 0.0, 1, tempos[i]);
  rig.Cycle();
  EXPECT_EQ(TempoTimes(*rig.engine), (std::vector<std::int64_t>{0, 3000, 3000, 3000, 7000}));
  std::vector<double> order;
  for (const TempoMapEntry& e : rig.engine->TempoMap()) order.push_back(e.tempo);
  EXPECT_EQ(order, (std::vector<double>{100, 110, 120, 130, 140}));
}

TEST(EngineSchedules, TheHeadStaysInForceUntilItsSuccessorIsDue) {
  EngineRig rig(48000, 64, false);
  rig.engine->PostTempo(1000, 0, 0.0, 1, 90.0);
  for (int i = 0; i < 40; ++i) rig.Cycle();  // a single item stays forever
  EXPECT_EQ(TempoTimes(*rig.engine), (std::vector<std::int64_t>{1000}));
  rig.engine->PostTempo(2600, 0, 0.0, 1, 95.0);
  rig.Cycle();  // block start 2560 + 64 > 2600: the successor is due
  EXPECT_EQ(TempoTimes(*rig.engine), (std::vector<std::int64_t>{2600}));
  // Retired items are recycled by later posts.
  for (int i = 0; i < 10; ++i) {
    rig.engine->PostTempo(rig.engine->StreamPosition() + 10, 0, 0.0, 1, 100.0 + i);
    rig.Cycle();
  }
  ASSERT_EQ(rig.engine->TempoMap().size(), 1u);
  EXPECT_EQ(rig.engine->TempoMap()[0].tempo, 109.0);
}

struct TimeInfoCase {
  const char* name;
  bool tempo;
  std::int32_t playing;
  bool signature;
  VstInt32 requested;
  double loopStart;
  bool loopActive;
  VstInt32 previousFlags;
  VstInt32 expectedFlags;
  double quarterNotes;
  double barStart;
};

TEST(EngineTimeInfo, FlagsAndPositionsFollowTheSchedulesLoopAndTransport) {
  // 48000 Hz, 480 frames: the tenth cycle's block starts at 4320 = 0.09 s
  // after the tempo item (stream 0, song 96000, 8 quarter notes, 150 per
  // minute), 0.225 quarter notes later while playing. Signature 3/4 from
  // quarter note 1: bars of 3 start at 7.
  const TimeInfoCase cases[] = {
      {"nothing posted", false, 0, false, 0, -1.0, false, 0, 0x2E00, 0.0, 0.0},
      {"nothing posted, loop", false, 0, false, 0, 4.0, true, 0, 0x2E00 | 0x1000 | 4 | 1, 0.0, 0.0},
      {"tempo, located, no request", true, 0, false, 0, -1.0, false, 0, 0x2400, 0.0, 0.0},
      {"tempo, playing, ppq", true, 1, false, 0x200, -1.0, false, 2, 0x2600 | 2, 8.225, 8.0},
      {"tempo, playing, now stopped", true, 0, false, 0x200, -1.0, false, 2, 0x2600 | 1, 8.0, 8.0},
      {"signature, bars", true, 1, true, 0xA00, -1.0, false, 2, 0x2E00 | 2, 8.225, 7.0},
      {"signature, no bars asked", true, 1, true, 0x200, -1.0, false, 2, 0x2600 | 2, 8.225, 0.0},
      {"loop range without loop", true, 1, false, 0, 2.0, false, 2, 0x3400 | 2, 0.0, 0.0},
  };
  for (const TimeInfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRig rig(48000, 480, false);
    if (c.tempo) rig.engine->PostTempo(0, 96000, 8.0, c.playing, 150.0);
    if (c.signature) rig.engine->PostTimeSignature(0, 1.0, 3, 4);
    rig.engine->SetLoop(c.loopActive, c.loopStart, c.loopStart + 4.0);
    for (int i = 0; i < 10; ++i) rig.Cycle();
    // Queried as a plug-in of the tenth cycle would.
    VstTimeInfo info{};
    info.flags = c.previousFlags;
    info.sampleRate = 12345.0;
    rig.engine->FillTimeInfo(info, c.requested, 0);
    EXPECT_EQ(info.flags, c.expectedFlags) << std::hex << info.flags;
    EXPECT_DOUBLE_EQ(info.ppqPos, c.quarterNotes);
    EXPECT_DOUBLE_EQ(info.barStartPos, c.barStart);
    EXPECT_DOUBLE_EQ(info.sampleRate, 12345.0) << "left as the caller set it";
    EXPECT_EQ(info.timeSigNumerator, c.signature ? 3 : 4);
    EXPECT_DOUBLE_EQ(info.samplePos, c.tempo ? 96000.0 + 4320.0 : 0.0);
    EXPECT_DOUBLE_EQ(info.tempo, c.tempo ? 150.0 : 120.0);
    EXPECT_DOUBLE_EQ(info.cycleStartPos, c.loopStart >= 0.0 ? c.loopStart : 0.0);
  }
}

TEST(EngineTimeInfo, TheOffsetShiftsThePositionAndWhichItemIsInForce) {
  EngineRig rig(48000, 100, false);
  rig.engine->PostTempo(0, 0, 0.0, 1, 120.0);
  rig.engine->PostTempo(1000, 1000, 2.0, 1, 60.0);
  for (int i = 0; i < 5; ++i) rig.Cycle();  // the last block starts at 400
  VstTimeInfo info{};
  rig.engine->FillTimeInfo(info, 0, 0);
  EXPECT_DOUBLE_EQ(info.tempo, 120.0);
  EXPECT_DOUBLE_EQ(info.samplePos, 400.0);
  rig.engine->FillTimeInfo(info, 0, 600);  // 1000 - 600 lies inside the block
  EXPECT_DOUBLE_EQ(info.tempo, 60.0);
  EXPECT_DOUBLE_EQ(info.samplePos, 1000.0);
}

// The engine thread posts while the cycle retires items and the posts
// refill them, and a plug-in editor asks for the time on a thread of its
// own: every answer is one item's (quarter notes k, tempo 60 + k % 100),
// never a retired item half refilled.
TEST(EngineTimeInfo, AnswersOffTheCycleAreWholeWhileItemsAreRecycled) {
  constexpr int kPosts = 3000;
  constexpr int kAnswers = 1000;
  constexpr int kMostPosts = 300000;
  EngineRig rig(48000, 64, false);
  std::atomic<bool> posting{true};
  std::atomic<int> answered{0};
  std::thread cycles([&] {
    while (posting.load()) rig.Cycle();
  });
  // One item a cycle, due within the next: each cycle retires one.
  std::thread engineThread([&] {
    std::int64_t posted = -1;
    for (int k = 1; k <= kMostPosts && (k <= kPosts || answered.load() < kAnswers);) {
      const std::int64_t position = rig.engine->StreamPosition();
      if (position == posted) {
        std::this_thread::yield();
        continue;
      }
      rig.engine->PostTempo(position + 32, 0, double(k), 0, 60.0 + k % 100);
      posted = position;
      ++k;
    }
    posting.store(false);
  });
  int mixed = 0;
  std::array<TempoMapEntry, AudioEngine::kTempoMapCapacity> map;
  while (posting.load()) {
    VstTimeInfo info{};
    rig.engine->FillTimeInfo(info, kVstPpqPosValid, 0);
    rig.engine->CopyTempoMap(map);
    if ((info.flags & kVstPpqPosValid) == 0 || info.ppqPos < 1.0) continue;
    answered.fetch_add(1);
    if (info.tempo != 60.0 + int(info.ppqPos) % 100) ++mixed;
  }
  engineThread.join();
  cycles.join();
  EXPECT_GE(answered.load(), kAnswers);
  EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace tarvik_test
