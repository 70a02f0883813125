// The transport step: its horizon, the commit pacing of recorded material
// (at most every 100 ms; past 300 ms it waits for the lock), the clock jump
// that stops the players, and the end of playing.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/playback/render/recording_capture.h"
#include "tests/engine/playback/engine_test_rig.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/recording_signal.h"

using namespace tarvik_test;

namespace {

// Always has data waiting; counts the commits and whether each had the
// exclusive lock.
class StepTestCapture final : public RecordingCapture {
 public:
  void CaptureMidi(LockToken&) override { ++captures; }
  bool UpdateRecordingFlag(LockToken&, std::int64_t) override { return recording; }
  bool HasDataToCommit() const override { return pending; }
  void CommitRecording(LockToken& token, std::int64_t time) override {
    commits.push_back(time);
    exclusive = exclusive && token.IsExclusive();
  }
  bool pending = true;
  bool recording = false;
  bool exclusive = true;
  int captures = 0;
  std::vector<std::int64_t> commits;
};

class TransportStepTest : public ArrangementTest {
 protected:
  TransportStepTest() {
    rig.engine.Core().SetRecordingCapture(&capture);
    rig.engine.PostPlay(arrangement, 0, nullptr, false, 0);
    rig.engine.DispatchCommands();
  }
  RigEngine& engine() { return rig.engine; }

  PlaybackEngineRig rig;
  StepTestCapture capture;
};

TEST_F(TransportStepTest, TheFirstStepRendersAShortWayAndLaterOnesFurther) {
  rig.engine.TransportStep();
  EXPECT_EQ(engine().RenderedUntil(), 5000000 + 100000);
  rig.engine.TransportStep();
  EXPECT_EQ(engine().RenderedUntil(), 5000000 + 800000);
}

TEST_F(TransportStepTest, CommitsComeAtMostEvery100Ms) {
  // The start time (clock + 200 ms) is the last commit time.
  struct Step {
    std::int64_t atMs;
    bool commits;
  };
  for (const Step& step : {Step{5250, false}, Step{5300, false}, Step{5301, true}, Step{5350, false},
                           Step{5402, true}}) {
    gClockMs = step.atMs;
    const std::size_t before = capture.commits.size();
    rig.engine.TransportStep();
    EXPECT_EQ(capture.commits.size(), before + (step.commits ? 1 : 0)) << step.atMs;
  }
  EXPECT_TRUE(capture.exclusive);
}

TEST_F(TransportStepTest, FinishedPlayersWaitForAStepThatCommitsOrHasNothingToCommit) {
  gClockMs = 5250;  // 50 ms after the start: a commit is due but skipped
  EventPlayer* player = rig.LastStarted();
  ASSERT_NE(player, nullptr);
  player->Stop(token, 0, true);
  player->eventEndTime = 0;
  rig.engine.TransportStep();
  EXPECT_EQ(rig.LastStarted()->releases, 0);
  capture.pending = false;
  rig.engine.TransportStep();
  EXPECT_EQ(rig.LastStarted()->releases, 1);
}

// Another thread holds the project lock shared until the engine waits for
// the exclusive lock, optionally moving the clock back meanwhile.
class StepTestBusyReader {
 public:
  explicit StepTestBusyReader(std::int64_t clockAfterWaitMs) {
    std::atomic<bool> holding{false};
    thread_ = std::thread([this, clockAfterWaitMs, &holding] {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      holding = true;
      while (!stop_ && ProjectLock::Global().Inspect().waitingWriters == 0) std::this_thread::yield();
      if (!stop_ && clockAfterWaitMs != 0) gClockMs = clockAfterWaitMs;
    });
    while (!holding) std::this_thread::yield();
  }
  ~StepTestBusyReader() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(TransportStepTest, ABusyLockDelaysACommitUntil300MsThenTheStepWaits) {
  token.Release();
  {
    StepTestBusyReader reader(0);
    gClockMs = 5450;  // 250 ms since the start: skipped
    rig.engine.TransportStep();
    EXPECT_TRUE(capture.commits.empty());
    gClockMs = 5501;  // 301 ms: waits for the lock
    rig.engine.TransportStep();
    ASSERT_EQ(capture.commits.size(), 1u);
    EXPECT_EQ(capture.commits[0], 5501000);
  }
  EXPECT_TRUE(capture.exclusive);
  EXPECT_TRUE(rig.engine.IsPlaying());
  token.AcquireExclusive();
}

TEST_F(TransportStepTest, AClockThatJumpedBackDuringTheLockWaitStopsThePlayers) {
  token.Release();
  {
    StepTestBusyReader reader(4000);  // a second back
    gClockMs = 5600;
    rig.engine.TransportStep();
  }
  EXPECT_EQ(capture.commits.size(), 1u);
  EXPECT_EQ(rig.LastStarted()->releases, 1);
  EXPECT_FALSE(rig.engine.IsPlaying());
  token.AcquireExclusive();
}

TEST_F(TransportStepTest, PlayingEndsWhenNoPlayerIsLeft) {
  capture.pending = false;
  DeliveryLog log;
  RecordingSignal stateChanges(log, "transport state");
  stateChanges.ConnectTo(rig.engine.TransportStateChanged);
  rig.engine.TransportStep();
  EXPECT_TRUE(rig.engine.IsPlaying());
  rig.LastStarted()->Stop(token, 0, true);
  rig.LastStarted()->eventEndTime = 0;
  gClockMs += 1000;
  rig.engine.TransportStep();
  EXPECT_FALSE(rig.engine.IsPlaying());
  EXPECT_FALSE(rig.devices.fast);
  SignalQueue::DeliverPending();
  EXPECT_EQ(stateChanges.deliveries.load(), 1);
}

}  // namespace
