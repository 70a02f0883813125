#include "core/threads/timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/signals/signal_queue.h"
#include "tests/support/counting_timer.h"
#include "tests/support/recording_signal.h"
#include "tests/support/wait_until.h"

namespace {

using tarvik_test::CountingTimer;
using tarvik_test::TimeTicks;
using tarvik_test::WaitUntil;

class ThreadTimer : public tarvik_test::SignalTest {};

TEST_F(ThreadTimer, PeriodicTicksAreAtLeastAPeriodApart) {
  CountingTimer timer(Timer::kOwnThread | Timer::kPeriodic);
  EXPECT_GE(TimeTicks(timer, 15, 3, [](auto condition) { return WaitUntil(condition); }), 3 * 15 - 2);
  EXPECT_TRUE(timer.IsActive());
  EXPECT_TRUE(timer.activeInTick.load());
  timer.Stop();
  EXPECT_FALSE(timer.IsActive());
  const int ticks = timer.ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(timer.ticks.load(), ticks) << "no tick after Stop returned";
}

TEST_F(ThreadTimer, OneShotTicksOnceAndIsInactiveWhileTicking) {
  CountingTimer timer(Timer::kOwnThread);
  timer.Start(5);
  ASSERT_TRUE(WaitUntil([&] { return timer.ticks.load() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(timer.ticks.load(), 1);
  EXPECT_FALSE(timer.activeInTick.load());
  EXPECT_FALSE(timer.IsActive());

  timer.Start(5);  // again, after the thread ended by itself
  EXPECT_TRUE(WaitUntil([&] { return timer.ticks.load() == 2; }));
}

TEST_F(ThreadTimer, StartOnAnActiveTimerRestartsWithTheNewPeriod) {
  CountingTimer timer(Timer::kOwnThread | Timer::kPeriodic);
  timer.Start(60000);
  timer.Start(5);
  EXPECT_EQ(timer.Period(), 5u);
  EXPECT_TRUE(WaitUntil([&] { return timer.ticks.load() >= 2; }));
}

TEST_F(ThreadTimer, StopFromInsideItsTickEndsTheThreadWithoutDeadlock) {
  CountingTimer timer(Timer::kOwnThread | Timer::kPeriodic);
  timer.onTick = [](CountingTimer& self) { self.Stop(); };
  timer.Start(5);
  ASSERT_TRUE(WaitUntil([&] { return timer.ticks.load() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(timer.ticks.load(), 1);
  EXPECT_FALSE(timer.IsActive());

  timer.onTick = nullptr;
  timer.Start(5);
  EXPECT_TRUE(WaitUntil([&] { return timer.ticks.load() >= 3; }));
}

TEST_F(ThreadTimer, OneShotRestartedFromItsTickTicksAgain) {
  CountingTimer timer(Timer::kOwnThread);
  timer.onTick = [](CountingTimer& self) {
    if (self.ticks.load() == 0) self.Start(5);
  };
  timer.Start(5);
  ASSERT_TRUE(WaitUntil([&] { return timer.ticks.load() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(timer.ticks.load(), 2);
}

TEST_F(ThreadTimer, StopWaitsForARunningTick) {
  CountingTimer timer(Timer::kOwnThread);
  std::atomic<bool> entered{false}, finished{false};
  timer.onTick = [&](CountingTimer&) {
    entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  };
  timer.Start(1);
  ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
  timer.Stop();  // the one-shot is already inactive while it ticks
  EXPECT_TRUE(finished.load());
}

TEST_F(ThreadTimer, TickSignalIsQueuedOnlyOnceSomebodyConnected) {
  CountingTimer timer(Timer::kOwnThread | Timer::kPeriodic);
  timer.Start(2);
  ASSERT_TRUE(WaitUntil([&] { return timer.ticks.load() >= 3; }));
  timer.Stop();
  EXPECT_TRUE(SignalQueue::IsEmpty());

  tarvik_test::RecordingSignal onGui(log, "gui");
  tarvik_test::RecordingSignal onTimerThread(log, "timer", Signal::kImmediate);
  timer.Connect(onGui);
  timer.Connect(onTimerThread);
  timer.Start(2);
  ASSERT_TRUE(WaitUntil([&] { return onTimerThread.deliveries.load() >= 2 && onGui.IsQueued(); }));
  timer.Stop();
  EXPECT_NE(onTimerThread.lastThread, std::this_thread::get_id());
  SignalQueue::DeliverPending();
  EXPECT_GE(onGui.deliveries.load(), 1);
  EXPECT_EQ(onGui.lastThread, std::this_thread::get_id());
}

}  // namespace
