// How the engine thread waits between passes, with a scripted waiter in
// place of the wake and stop events: no test here waits for real time.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "engine/playback/playback_engine.h"

namespace {

// Answers the waits from a script (time-outs once it runs out) and records
// their time-outs; `during` runs inside the wait of that number.
class ScriptedWaiter : public EngineWaiter {
 public:
  Woken Wait(std::uint32_t milliseconds) override {
    timeouts.push_back(milliseconds);
    if (during && timeouts.size() == duringWait) during();
    if (script.empty()) return Woken::TimedOut;
    const Woken next = script.front();
    script.pop_front();
    return next;
  }
  std::deque<Woken> script;
  std::vector<std::uint32_t> timeouts;
  std::function<void()> during;
  std::size_t duringWait = 0;
};

using Woken = EngineWaiter::Woken;

TEST(EngineWaitsTest, PlayingWaitsEndOnWakeStopOrAnEdit) {
  struct Case {
    const char* what;
    std::deque<Woken> script;
    std::size_t editInWait;  // 0: no edit
    std::size_t expectedWaits;
  };
  const Woken t = Woken::TimedOut;
  const Case cases[] = {
      {"nothing happens", {}, 0, 20},
      {"woken in the fifth wait", {t, t, t, t, Woken::Wake}, 0, 5},
      {"stopped in the third wait", {t, t, Woken::Stop}, 0, 3},
      {"an edit during the fourth wait", {}, 4, 4},
  };
  for (const Case& c : cases) {
    std::atomic<std::uint8_t> edited{0};
    ScriptedWaiter waiter;
    waiter.script = c.script;
    waiter.during = [&edited] { edited.store(1); };
    waiter.duringWait = c.editInWait;
    WaitWhilePlaying(waiter, edited);
    EXPECT_EQ(waiter.timeouts, std::vector<std::uint32_t>(c.expectedWaits, 50u)) << c.what;
    EXPECT_EQ(edited.load(), 0) << c.what;  // taken by the wait
  }
}

TEST(EngineWaitsTest, AnIdlePassTopsUpThePoolsAndWaitsASecond) {
  PlaybackEngine engine;
  engine.Core().FreeNoteOffs().FillTo(60);
  const std::size_t controllers = engine.Core().FreeControllers().Count();
  for (int pass = 1; pass <= 3; ++pass) {
    ScriptedWaiter waiter;
    engine.RunPass(waiter);
    EXPECT_EQ(waiter.timeouts, (std::vector<std::uint32_t>{1000u}));
    EXPECT_EQ(engine.Core().FreeNoteOffs().Count(), 60u - std::size_t(pass));  // one record per pass
  }
  EXPECT_EQ(engine.Core().FreeControllers().Count(), controllers);  // prefilled to its lower bound
}

TEST(EngineWaitsTest, TheThreadTakesAPostedCommandAndStops) {
  class Engine : public PlaybackEngine {
   public:
    ~Engine() override { Stop(); }
    void ExecuteCommand(EngineCommand& command) override {
      if (command.kind == EngineCommandKind::ApplyMixerLevels) taken.Set();
    }
    WaitableEvent taken{WaitableEvent::ResetMode::Manual};
  } engine;
  ASSERT_TRUE(engine.Start());
  engine.PostMixerLevels();
  EXPECT_TRUE(engine.taken.Wait(10000));
  engine.Stop();
  EXPECT_FALSE(engine.IsRunning());
}

}  // namespace
