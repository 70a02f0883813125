#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/threads/timer.h"
#include "tests/support/counting_timer.h"
#include "tests/support/recording_signal.h"
#include "tests/support/wait_until.h"

namespace {

using tarvik_test::CountingTimer;
using tarvik_test::MillisecondsSince;
using tarvik_test::TimeTicks;
using tarvik_test::WaitUntil;

// The GUI thread's message pump, as the message loop runs it.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  SleepMilliseconds(1);
}

template <class Condition>
bool PumpUntil(Condition condition, std::uint32_t timeoutMs = 5000) {
  return WaitUntil(condition, timeoutMs, PumpMessages);
}

void PumpFor(std::uint32_t milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

class WindowTimer : public tarvik_test::SignalTest {};

TEST_F(WindowTimer, OneShotTicksOnceOnThisThreadAndIsInactiveWhileTicking) {
  CountingTimer timer(Timer::kWindow);
  tarvik_test::RecordingSignal listener(log, "tick", Signal::kImmediate);
  timer.Connect(listener);
  timer.Start(10);
  EXPECT_TRUE(timer.IsActive());
  EXPECT_NE(timer.Id(), 0u);
  ASSERT_TRUE(PumpUntil([&] { return timer.ticks.load() == 1; }));
  PumpFor(60);
  EXPECT_EQ(timer.ticks.load(), 1);
  EXPECT_FALSE(timer.activeInTick.load());
  EXPECT_EQ(timer.idInTick.load(), 0u);
  EXPECT_EQ(listener.deliveries.load(), 1);
  EXPECT_EQ(listener.lastThread, std::this_thread::get_id());
}

TEST_F(WindowTimer, PeriodicTicksUntilStopped) {
  CountingTimer timer(Timer::kWindow | Timer::kPeriodic);
  EXPECT_GE(TimeTicks(timer, 15, 3, [](auto condition) { return PumpUntil(condition); }), 3 * 15 - 5);
  timer.Stop();
  EXPECT_EQ(timer.Id(), 0u);
  const int ticks = timer.ticks.load();
  PumpFor(50);
  EXPECT_EQ(timer.ticks.load(), ticks);
}

class MultimediaTimer : public tarvik_test::SignalTest {
 protected:
  void TearDown() override {
    SetMultimediaTimerResolution(1);
    SignalTest::TearDown();
  }
};

TEST_F(MultimediaTimer, PeriodicTicksWithoutTheTickSignal) {
  CountingTimer timer(Timer::kMultimedia | Timer::kPeriodic);
  tarvik_test::RecordingSignal listener(log, "tick", Signal::kImmediate);
  timer.Connect(listener);
  EXPECT_GE(TimeTicks(timer, 10, 3, [](auto condition) { return WaitUntil(condition); }), 3 * 10 - 5);
  timer.Stop();
  const int ticks = timer.ticks.load();
  SleepMilliseconds(40);
  EXPECT_EQ(timer.ticks.load(), ticks);
  EXPECT_EQ(listener.deliveries.load(), 0) << "multimedia ticks call OnTick only";
}

TEST_F(MultimediaTimer, OneShotTicksOnceWithItsIdCleared) {
  CountingTimer timer(Timer::kMultimedia);
  timer.Start(5);
  ASSERT_TRUE(WaitUntil([&] { return timer.ticks.load() == 1; }));
  SleepMilliseconds(40);
  EXPECT_EQ(timer.ticks.load(), 1);
  EXPECT_FALSE(timer.activeInTick.load());
  EXPECT_EQ(timer.idInTick.load(), 0u);
  EXPECT_FALSE(timer.IsActive());
}

TEST_F(MultimediaTimer, PeriodShorterThanTheResolutionRunsAtTheResolution) {
  SetMultimediaTimerResolution(40);
  CountingTimer timer(Timer::kMultimedia);
  const auto start = std::chrono::steady_clock::now();
  timer.Start(1);
  ASSERT_TRUE(WaitUntil([&] { return timer.ticks.load() == 1; }));
  EXPECT_GE(MillisecondsSince(start, timer.firstTick), 40 - 5);
}

TEST_F(MultimediaTimer, StopReturnsOnlyAfterARunningCallbackFinished) {
  for (const std::uint32_t mode : {Timer::kMultimedia | Timer::kPeriodic, Timer::kMultimedia}) {
    CountingTimer timer(mode);
    std::atomic<bool> entered{false}, finished{false};
    timer.onTick = [&](CountingTimer&) {
      entered = true;
      SleepMilliseconds(60);
      finished = true;
    };
    timer.Start(5);
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
    timer.Stop();
    EXPECT_TRUE(finished.load()) << "mode " << mode;
  }
}

TEST_F(MultimediaTimer, StopFromInsideItsCallbackDoesNotWaitForItself) {
  CountingTimer timer(Timer::kMultimedia | Timer::kPeriodic);
  timer.onTick = [](CountingTimer& self) { self.Stop(); };
  timer.Start(5);
  ASSERT_TRUE(WaitUntil([&] { return timer.ticks.load() == 1; }));
  SleepMilliseconds(40);
  EXPECT_EQ(timer.ticks.load(), 1);
  EXPECT_FALSE(timer.IsActive());
}

}  // namespace
