// The transport controller's requests against a hand-driven engine: play
// with the metronome's roll-back, restart or not on a playing object,
// stop that rewinds and scrolls, and a relocation 500 ms after the last
// move of the position.

#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "engine/play_timeline.h"
#include "engine/transport/transport_controller.h"
#include "tests/engine/transport/transport_test_host.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

constexpr std::int64_t kRollBackTestBar = 65536, kRollBackTestBeat = 16384;  // 4/4

class TransportControllerTest : public ArrangementTest {
 protected:
  TransportControllerTest() { arrangement->CreatePlayTimeline(); }
  RigEngine& engine() { return host.rig.engine; }
  // The engine takes the posted commands; the watcher runs once.
  void RunRequests() {
    engine().DispatchCommands();
    controller.ProcessRequests();
    engine().DispatchCommands();
  }
  void SetPlaying(bool on) { arrangement->GetPlayTimeline()->playing.store(on); }
  FakeEventPlayer* Started() { return host.rig.LastStarted(); }

  TransportTestHost host;
  TransportController controller{host};
};

TEST_F(TransportControllerTest, RollBackStartsBarsAndBeatsEarlierOnlyForTheMetronomeObject) {
  host.metronome.rollBack = true;
  host.metronome.rollBackBars = 1;
  host.metronome.rollBackBeats = 2;
  struct Case {
    const char* what;
    bool metronomeObject;
    std::int64_t start;
  };
  // Bar 5 + 1 beat: the nearest bar line is bar 5, one bar back bar 4, two
  // quarters back bar 3 beat 3.
  for (const Case& c : {Case{"metronome object", true, 2 * kRollBackTestBar + 2 * kRollBackTestBeat},
                        Case{"another object", false, 4 * kRollBackTestBar + kRollBackTestBeat}}) {
    TransportTestHost local;
    local.metronome = host.metronome;
    TransportController transport(local);
    arrangement->playPosition.store(4 * kRollBackTestBar + kRollBackTestBeat);
    local.rig.engine.PostMetronomeObject(c.metronomeObject ? arrangement : nullptr);
    transport.Play(token, arrangement, true);
    EXPECT_TRUE(transport.PlayPending()) << c.what;
    local.rig.engine.DispatchCommands();
    transport.ProcessRequests();
    local.rig.engine.DispatchCommands();
    EXPECT_FALSE(transport.PlayPending()) << c.what;
    ASSERT_NE(local.rig.LastStarted(), nullptr) << c.what;
    EXPECT_EQ(local.rig.LastStarted()->startPosition, c.start) << c.what;
    EXPECT_EQ(local.loads, 1) << c.what;
  }
}

TEST_F(TransportControllerTest, APlayWaitsWhileThePluginsLoad) {
  host.loaderBusy = true;
  controller.Play(token, arrangement, false);
  RunRequests();
  EXPECT_TRUE(controller.PlayPending());
  EXPECT_EQ(Started(), nullptr);
  host.loaderBusy = false;
  RunRequests();
  EXPECT_FALSE(controller.PlayPending());
  ASSERT_NE(Started(), nullptr);
}

TEST_F(TransportControllerTest, PlayOnAPlayingObjectRestartsFromTheEditCursorOnlyWithTheCursorsApart) {
  controller.Play(token, arrangement, false);
  RunRequests();
  ASSERT_NE(Started(), nullptr);
  SetPlaying(true);
  arrangement->playPosition.store(9000);
  controller.link = true;
  controller.Play(token, arrangement, false);
  engine().DispatchCommands();
  EXPECT_EQ(Started()->startPosition, 0);  // still the first start
  controller.link = false;
  controller.Play(token, arrangement, false);
  engine().DispatchCommands();
  EXPECT_EQ(Started()->startPosition, 9000);
  EXPECT_TRUE(arrangement->holdPosition.load());
}

TEST_F(TransportControllerTest, TogglePlayStartsAStoppedObjectAndStopsAPlayingOne) {
  host.metronome.rollBack = true;
  host.metronome.rollBackBars = 1;
  engine().PostMetronomeObject(arrangement);
  arrangement->playPosition.store(2 * kRollBackTestBar);
  controller.TogglePlay(token, arrangement, true);
  RunRequests();
  ASSERT_NE(Started(), nullptr);
  EXPECT_EQ(Started()->startPosition, kRollBackTestBar) << "a start with the roll-back asked for";
  FakeEventPlayer* first = Started();
  const int starts = first->starts;

  SetPlaying(true);
  controller.TogglePlay(token, arrangement, true);
  EXPECT_NE(engine().StopRequest().load(), 0) << "a playing object is asked to stop";
  RunRequests();
  EXPECT_EQ(Started(), first);
  EXPECT_EQ(first->starts, starts) << "and does not start again";
  EXPECT_EQ(arrangement->playPosition.load(), 2 * kRollBackTestBar) << "stopping keeps the position";
}

TEST_F(TransportControllerTest, AHeldPositionRestartsLinkedPlaybackOnlyWhenReleased) {
  controller.Play(token, arrangement, false);
  RunRequests();
  SetPlaying(true);
  FakeEventPlayer* first = Started();
  ASSERT_NE(first, nullptr);
  const int starts = first->starts;
  controller.HoldPosition();
  EXPECT_TRUE(controller.HoldsPosition());
  gClockMs = 20000;
  controller.SetPosition(arrangement, 3000);
  EXPECT_FALSE(controller.RelocationPending()) << "no relocation while held";
  EXPECT_EQ(controller.GetDisplayPosition(token, arrangement), 3000) << "the stored position while held";
  gClockMs += 2000;
  controller.OnRelocateTimer();
  engine().DispatchCommands();
  EXPECT_EQ(Started()->starts, starts);

  controller.ReleasePositionHold(token, arrangement);
  EXPECT_FALSE(controller.HoldsPosition());
  engine().DispatchCommands();
  EXPECT_EQ(Started()->startPosition, 3000);
  EXPECT_TRUE(arrangement->holdPosition.load());
  const int restarts = Started()->starts;
  controller.ReleasePositionHold(token, arrangement);
  engine().DispatchCommands();
  EXPECT_EQ(Started()->starts, restarts) << "a second release finds no hold";
}

TEST_F(TransportControllerTest, ACancelledHoldNeverRestarts) {
  controller.Play(token, arrangement, false);
  RunRequests();
  SetPlaying(true);
  const int starts = Started()->starts;
  // A relocation waiting for its half second, then a hold, both cancelled.
  gClockMs = 30000;
  controller.SetPosition(arrangement, 2000);
  ASSERT_TRUE(controller.RelocationPending());
  controller.HoldPosition();
  controller.SetPosition(arrangement, 4000);
  controller.CancelPositionHold();
  EXPECT_FALSE(controller.HoldsPosition());
  EXPECT_FALSE(controller.RelocationPending());
  gClockMs += 2000;
  controller.OnRelocateTimer();
  controller.ReleasePositionHold(token, arrangement);
  engine().DispatchCommands();
  EXPECT_EQ(Started()->starts, starts);
  EXPECT_EQ(arrangement->playPosition.load(), 4000) << "the position stays where it was left";
}

TEST_F(TransportControllerTest, StopOnAStoppedObjectRewindsAndScrollsToTheStart) {
  TransportTestView view(arrangement);
  view.start = 1000;
  arrangement->playPosition.store(5000);
  controller.Stop(token, arrangement, &view);
  EXPECT_EQ(arrangement->playPosition.load(), 0);
  EXPECT_EQ(view.start, 0);
  EXPECT_EQ(view.length, 4000);

  // A playing object only stops.
  SetPlaying(true);
  arrangement->playPosition.store(5000);
  view.start = 1000;
  controller.Stop(token, arrangement, &view);
  EXPECT_EQ(arrangement->playPosition.load(), 5000);
  EXPECT_EQ(view.start, 1000);
}

TEST_F(TransportControllerTest, MovesWhilePlayingRelocateOnce500MsAfterTheLast) {
  controller.Play(token, arrangement, false);
  RunRequests();
  SetPlaying(true);
  FakeEventPlayer* first = Started();
  ASSERT_NE(first, nullptr);
  const int startsBefore = first->starts;
  gClockMs = 10000;
  for (std::int64_t position : {1000, 2000, 3000}) {
    controller.SetPosition(arrangement, position);
    controller.OnRelocateTimer();
    gClockMs += 200;  // three moves within 400 ms
  }
  EXPECT_TRUE(controller.RelocationPending());
  EXPECT_EQ(controller.GetDisplayPosition(token, arrangement), 3000);  // the stored one while pending
  gClockMs = 10400 + 499;
  controller.OnRelocateTimer();
  engine().DispatchCommands();
  EXPECT_EQ(Started()->starts, startsBefore);
  gClockMs = 10400 + 500;
  controller.OnRelocateTimer();
  EXPECT_FALSE(controller.RelocationPending());
  engine().DispatchCommands();
  EXPECT_EQ(Started()->startPosition, 3000);
  EXPECT_TRUE(arrangement->holdPosition.load());
  controller.OnRelocateTimer();
  engine().DispatchCommands();
  EXPECT_EQ(engine().Core().TopLevelPlayers().Count(), 1u);
}

TEST_F(TransportControllerTest, TheRecordAndMetronomeSwitchesTurnOnForAnObjectAndOffForTheOneTheyHold) {
  auto* other = new Arrangement(token);
  other->AttachChild(token, *project, nullptr);
  auto* sequence = new Sequence(token);
  sequence->AttachChild(token, *project, nullptr);
  struct Step {
    DatabaseObject* object;
    DatabaseObject* recordTarget;
    DatabaseObject* metronome;
  };
  // Each step toggles both switches for the object and leaves the engine
  // holding what it shows. A sequence may be recorded into but has no
  // metronome of its own.
  for (const Step& step : {Step{arrangement, arrangement, arrangement}, Step{other, other, other},
                           Step{other, nullptr, nullptr}, Step{sequence, sequence, nullptr},
                           Step{nullptr, sequence, nullptr}, Step{sequence, nullptr, nullptr}}) {
    controller.ToggleRecordTarget(step.object);
    controller.ToggleMetronomeObject(step.object);
    engine().DispatchCommands();
    EXPECT_EQ(engine().RecordTarget(), step.recordTarget);
    EXPECT_EQ(engine().Core().MetronomeObject(), step.metronome);
  }
}

// With the engine on its own thread, a select ends once the engine plays
// the target, however soon after the request the engine switches: the
// project's plug-ins load then, or never.
class TransportControllerThreadTest : public TransportControllerTest {
 protected:
  ~TransportControllerThreadTest() override { host.rig.engine.Stop(); }
};

TEST_F(TransportControllerThreadTest, EverySelectEndsWhenTheEnginePlaysTheTarget) {
  ASSERT_TRUE(host.StartEngineForRender());
  token.Release();
  constexpr int kSelects = 400;
  for (int i = 0; i < kSelects; ++i) {
    {
      ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
      controller.SelectPlayTarget(shared, arrangement);
    }
    const bool ended = WaitUntil(
        [&] {
          SignalQueue::DeliverPending();
          // A select of nothing ends at once; the next select toggles what
          // the engine plays by then.
          const bool played = host.rig.engine.PlayedObject() == arrangement;
          return !controller.SelectPending() && played == (i % 2 == 0);
        },
        20000);
    ASSERT_TRUE(ended) << "select " << i << " still waits; the engine plays "
                       << (host.rig.engine.PlayedObject() == arrangement ? "the target" : "nothing");
  }
  // The engine thread needs the lock to end: it stops before the test
  // takes the lock back.
  host.rig.engine.Stop();
  token.AcquireExclusive();
  EXPECT_EQ(host.loads, kSelects / 2);
  EXPECT_EQ(host.unloads, kSelects / 2);
}

// A sequence plays without a project load: its select ends with the
// engine's first word, however soon that comes.
TEST_F(TransportControllerThreadTest, EveryPlayOfASequenceEndsItsSelect) {
  auto* sequence = new Sequence(token);
  sequence->AttachChild(token, *project, nullptr);
  sequence->CreatePlayTimeline();
  ASSERT_TRUE(host.StartEngineForRender());
  token.Release();
  constexpr int kPlays = 400;
  for (int i = 0; i < kPlays; ++i) {
    {
      ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
      if (sequence->IsPlaying()) controller.SelectPlayTarget(shared, sequence);
      controller.Play(shared, sequence, false);
    }
    const bool ended = WaitUntil(
        [&] {
          SignalQueue::DeliverPending();
          return !controller.SelectPending();
        },
        20000);
    ASSERT_TRUE(ended) << "play " << i << " still waits";
  }
  host.rig.engine.Stop();
  token.AcquireExclusive();
}

}  // namespace
