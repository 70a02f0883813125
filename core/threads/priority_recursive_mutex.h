#pragma once
// A recursive mutex one thread can ask to take ahead of the others.
//
// A plain mutex is not fair: a thread that leaves it and takes it again at
// once almost always wins over a thread that was waiting, since the waiter
// must first be woken. A background thread that needs the lock for short
// moments between long stretches of work (the sample cache's worker handing
// over the blocks it has read) can then be kept out for as long as another
// thread keeps coming back. LockAhead() lets it in: while a thread waits in
// LockAhead(), a thread that comes to lock() anew (one not holding the
// mutex already) first waits until that thread has had its turn.
// try_lock() never waits. Holders that take the mutex again never wait for
// the thread ahead, which waits for them to leave.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class PriorityRecursiveMutex {
 public:
  void lock();
  bool try_lock();
  void unlock();

  // Takes the mutex ahead of the threads that come to lock() after this
  // call. Leave it with unlock().
  void LockAhead();

  // Whether the calling thread holds the mutex.
  bool HeldByThisThread() const noexcept;
  // How many threads wait in LockAhead() now.
  std::int32_t ThreadsWaitingAhead() const noexcept { return waitingAhead_.load(std::memory_order_acquire); }

 private:
  void Enter() noexcept;
  void WaitForTheThreadAhead();

  std::recursive_mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  std::int32_t depth_ = 0;  // guarded by mutex_
  std::atomic<std::int32_t> waitingAhead_{0};
  std::mutex gate_;
  std::condition_variable turn_;
};
