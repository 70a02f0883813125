#include "core/threads/priority_recursive_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/wait_until.h"

namespace {

using tarvik_test::WaitUntil;

TEST(PriorityRecursiveMutex, IsRecursiveAndKnowsItsHolder) {
  PriorityRecursiveMutex m;
  EXPECT_FALSE(m.HeldByThisThread());
  m.lock();
  m.lock();
  EXPECT_TRUE(m.HeldByThisThread());
  bool other = true;
  std::thread([&] { other = m.try_lock(); }).join();
  EXPECT_FALSE(other) << "held by the test thread";
  m.unlock();
  EXPECT_TRUE(m.HeldByThisThread());
  m.unlock();
  EXPECT_FALSE(m.HeldByThisThread());
  std::thread([&] {
    other = m.try_lock();
    if (other) m.unlock();
  }).join();
  EXPECT_TRUE(other);
}

// While one thread waits ahead, a thread coming to the mutex anew waits for
// it; the holder taking the mutex again does not (that would never end).
TEST(PriorityRecursiveMutex, TheThreadAheadGoesBeforeLaterThreadsButNotBeforeTheHolder) {
  PriorityRecursiveMutex m;
  std::mutex orderLock;
  std::string order;
  const auto note = [&](char c) {
    std::lock_guard<std::mutex> hold(orderLock);
    order += c;
  };
  m.lock();
  std::thread ahead([&] {
    m.LockAhead();
    note('A');
    m.unlock();
  });
  ASSERT_TRUE(WaitUntil([&] { return m.ThreadsWaitingAhead() == 1; }));
  std::thread later([&] {
    m.lock();
    note('L');
    m.unlock();
  });
  m.lock();  // the holder again: must not wait for the thread ahead
  m.unlock();
  // Give the later thread time to reach the mutex (if it is late, it comes
  // after the other anyway).
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(order.empty());
  m.unlock();
  ahead.join();
  later.join();
  EXPECT_EQ(order, "AL");
  EXPECT_EQ(m.ThreadsWaitingAhead(), 0);
}

// The case a plain mutex gets wrong: a thread that leaves the mutex and
// takes it again at once would win over the waiting thread, which must first
// be woken; here it waits until the thread ahead has had its turn.
TEST(PriorityRecursiveMutex, AThreadComingStraightBackWaitsForTheThreadAhead) {
  PriorityRecursiveMutex m;
  std::atomic<int> aheadTurns{0};
  m.lock();
  std::thread ahead([&] {
    m.LockAhead();
    aheadTurns.fetch_add(1);
    m.unlock();
  });
  ASSERT_TRUE(WaitUntil([&] { return m.ThreadsWaitingAhead() == 1; }));
  m.unlock();
  m.lock();
  EXPECT_EQ(aheadTurns.load(), 1);
  m.unlock();
  ahead.join();
}

}  // namespace
