// A player stopped while its notes wait on the synth's port: a note that
// has not started yet never reaches the synth, one that sounds ends at the
// stop.

#include <gtest/gtest.h>

#include "tests/engine/hosted/hosted_synth_fixture.h"

namespace tarvik_test {
namespace {

using HostedNoteWithdrawalTest = HostedSynthTest;

TEST_F(HostedNoteWithdrawalTest, AStopWithdrawsTheNoteNotStartedAndEndsTheSoundingOne) {
  ASSERT_NE(synth, nullptr);
  // 6144 ticks are 187.5 ms: both notes are queued ahead before the stop,
  // which falls between their starts.
  PlaceNotes(0, 16384, {{0, 60, 100}, {6144, 62, 90}});
  Rebuild();
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  const std::int64_t start = core.Now();
  player->StartTopLevel(token, arrangement, nullptr, 0, start);
  RunBlocks(10);
  const std::int64_t stop = start + 150000;
  player->Stop(token, stop, false);
  RunBlocks(int(FrameOf(16384) / kBlock));
  const std::int64_t stopFrame = engine_time::MicrosecondsToFrames(stop - start, kRate);
  EXPECT_EQ(Received(), (std::vector<SynthEvent>{{0, 0x92, 60, 100}, {stopFrame, 0x82, 60, 33}}));
}

}  // namespace
}  // namespace tarvik_test
