#include "core/platform/waitable_event.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "core/platform/thread_services.h"

namespace {

TEST(WaitableEvent, ManualResetStaysSetUntilReset) {
  WaitableEvent event(WaitableEvent::ResetMode::Manual);
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(0));
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
  WaitableEvent initiallySet(WaitableEvent::ResetMode::Manual, true);
  EXPECT_TRUE(initiallySet.Wait(0));
}

TEST(WaitableEvent, AutoResetReleasesOneWait) {
  WaitableEvent event(WaitableEvent::ResetMode::Auto, true);
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  event.Set();  // setting twice still wakes one waiter only
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
}

TEST(WaitableEvent, WaitTimesOutAndWakesWhenSetFromAnotherThread) {
  WaitableEvent event(WaitableEvent::ResetMode::Auto);
  EXPECT_FALSE(event.Wait(20));
  std::thread setter([&] {
    SleepMilliseconds(20);
    event.Set();
  });
  EXPECT_TRUE(event.Wait(WaitableEvent::kInfinite));
  setter.join();
}

TEST(WaitableEvent, WaitAnyReportsTheSetEventAndConsumesOnlyAutoReset) {
  WaitableEvent manual(WaitableEvent::ResetMode::Manual);
  WaitableEvent automatic(WaitableEvent::ResetMode::Auto);
  const std::array<WaitableEvent*, 2> both{&manual, &automatic};
  EXPECT_EQ(WaitableEvent::WaitAny(both, 10), WaitableEvent::kTimedOut);

  automatic.Set();
  EXPECT_EQ(WaitableEvent::WaitAny(both, 0), 1);
  EXPECT_EQ(WaitableEvent::WaitAny(both, 0), WaitableEvent::kTimedOut);

  manual.Set();
  automatic.Set();
  EXPECT_EQ(WaitableEvent::WaitAny(both, 0), 0) << "the lowest set index wins";
  EXPECT_EQ(WaitableEvent::WaitAny(both, 0), 0) << "a manual event stays set";
  manual.Reset();
  EXPECT_EQ(WaitableEvent::WaitAny(both, 0), 1) << "the auto event was not consumed";

  std::thread setter([&] {
    SleepMilliseconds(20);
    automatic.Set();
  });
  EXPECT_EQ(WaitableEvent::WaitAny(both, 5000), 1);
  setter.join();
}

TEST(WaitableEvent, ManyWaitersOnAManualEventAllWake) {
  WaitableEvent gate(WaitableEvent::ResetMode::Manual);
  std::array<std::thread, 4> waiters;
  std::atomic<int> woken{0};
  for (auto& waiter : waiters) {
    waiter = std::thread([&] {
      if (gate.Wait(WaitableEvent::kInfinite)) ++woken;
    });
  }
  SleepMilliseconds(20);
  gate.Set();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken, 4);
}

}  // namespace
