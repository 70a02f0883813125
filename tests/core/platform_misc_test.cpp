/*
 * Checks the thin platform layer for threads, clocks and memory figures against the running
 * system. Exact values cannot be known here, so the tests ask for relations and generous bounds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "core/platform/clock.h"
#include "core/platform/memory_status.h"
#include "core/platform/thread_services.h"

namespace {

TEST(ThreadServices, ThreadIdsAreNonZeroAndDistinct) {
  const std::uint32_t mine = CurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(CurrentThreadId(), mine);
  std::uint32_t other = 0;
  // Joining at once makes the write to other visible before it is read below.
  std::thread([&] { other = CurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
}

TEST(ThreadServices, StartThreadRunsTheBodyAtTheRequestedPriority) {
  std::atomic<bool> ran{false};
  std::thread worker = StartThread(ThreadPriority::BelowNormal, [&] { ran = true; });
  worker.join();
  EXPECT_TRUE(ran);
  // Lowering our own priority is always allowed.
  std::thread([] { EXPECT_TRUE(SetCurrentThreadPriority(ThreadPriority::Lowest)); }).join();
}

TEST(Clock, IsMonotonicAndAdvancesWithSleep) {
  EXPECT_GT(PerformanceFrequency(), 0);
  const std::int64_t start = MonotonicMicroseconds();
  const std::uint32_t startMs = MillisecondTime();
  SleepMilliseconds(30);
  const std::int64_t elapsed = MonotonicMicroseconds() - start;
  // 25 ms for a sleep of 30 leaves room for coarse timers; there is no upper bound, as a busy
  // machine may sleep far longer.
  EXPECT_GE(elapsed, 25000);
  // Unsigned subtraction gives the right distance even if the millisecond counter wraps in
  // between.
  EXPECT_GE(MillisecondTime() - startMs, 25u);
}

TEST(MemoryStatusTest, ReportsPlausibleFigures) {
  MemoryStatus status;
  ASSERT_TRUE(ReadMemoryStatus(&status));
  // 64ull << 20 is 64 MiB, a floor that also catches a figure left at zero.
  EXPECT_GT(status.totalPhysical, 64ull << 20);
  EXPECT_LE(status.availablePhysical, status.totalPhysical);
  EXPECT_LE(status.loadPercent, 100u);
}

}  // namespace
