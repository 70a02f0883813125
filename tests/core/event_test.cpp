#include "core/platform/event.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "core/platform/thread_services.h"

namespace {

TEST(Event, ManualResetStaysSetUntilReset) {
  Event event(Event::ResetMode::Manual);
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(0));
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
  Event initiallySet(Event::ResetMode::Manual, true);
  EXPECT_TRUE(initiallySet.Wait(0));
}

TEST(Event, AutoResetReleasesOneWait) {
  Event event(Event::ResetMode::Auto, true);
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  event.Set();  // setting twice still wakes one waiter only
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
}

TEST(Event, WaitTimesOutAndWakesWhenSetFromAnotherThread) {
  Event event(Event::ResetMode::Auto);
  EXPECT_FALSE(event.Wait(20));
  std::thread setter([&] {
    SleepMilliseconds(20);
    event.Set();
  });
  EXPECT_TRUE(event.Wait(Event::kInfinite));
  setter.join();
}

TEST(Event, WaitAnyReportsTheSetEventAndConsumesOnlyAutoReset) {
  Event manual(Event::ResetMode::Manual);
  Event automatic(Event::ResetMode::Auto);
  const std::array<Event*, 2> both{&manual, &automatic};
  EXPECT_EQ(Event::WaitAny(both, 10), Event::kTimedOut);

  automatic.Set();
  EXPECT_EQ(Event::WaitAny(both, 0), 1);
  EXPECT_EQ(Event::WaitAny(both, 0), Event::kTimedOut);

  manual.Set();
  automatic.Set();
  EXPECT_EQ(Event::WaitAny(both, 0), 0) << "the lowest set index wins";
  EXPECT_EQ(Event::WaitAny(both, 0), 0) << "a manual event stays set";
  manual.Reset();
  EXPECT_EQ(Event::WaitAny(both, 0), 1) << "the auto event was not consumed";

  std::thread setter([&] {
    SleepMilliseconds(20);
    automatic.Set();
  });
  EXPECT_EQ(Event::WaitAny(both, 5000), 1);
  setter.join();
}

TEST(Event, ManyWaitersOnAManualEventAllWake) {
  Event gate(Event::ResetMode::Manual);
  std::array<std::thread, 4> waiters;
  std::atomic<int> woken{0};
  for (auto& waiter : waiters) {
    waiter = std::thread([&] {
      if (gate.Wait(Event::kInfinite)) ++woken;
    });
  }
  SleepMilliseconds(20);
  gate.Set();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken, 4);
}

}  // namespace
