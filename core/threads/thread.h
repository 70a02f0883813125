#pragma once
// The base of every background activity: a thread with a stop event.
//
// Run bodies loop on Wait until it returns the stop event. Stop and the
// destructor ask the thread to stop and join it, except when called on the
// thread itself, which only asks. A stopped and joined thread may be started
// again.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/platform/waitable_event.h"

class Thread {
 public:
  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // False when a thread exists already (also one that ended by itself and
  // was not joined yet) or the system could not create one.
  bool Start();

  // Asks the thread to stop; from another thread, also waits for it to end.
  void Stop();
  // Only asks: sets the stop flag and the stop event.
  void RequestStop() noexcept;

  // Waits for `object` (may be null) or the stop event, up to the time-out,
  // and returns the one that fired, or null on time-out. Once a stop was
  // requested it returns the stop event at once.
  WaitableEvent* Wait(WaitableEvent* object, std::uint32_t milliseconds);

  WaitableEvent& StopEvent() noexcept { return stopEvent_; }
  bool IsRunning() const noexcept { return running_.load(std::memory_order_acquire); }
  bool StopRequested() const noexcept { return stopRequested_.load(std::memory_order_acquire); }
  // The system's id of the thread while it runs, else 0.
  std::uint32_t ThreadId() const noexcept { return threadId_.load(std::memory_order_acquire); }
  bool IsCurrentThread() const noexcept;

 protected:
  // The thread's body.
  virtual void Run() = 0;

 private:
  static void Main(Thread* self);
  void Join();

  std::mutex handleLock_;  // Start and the joins
  std::thread handle_;
  std::atomic<std::uint32_t> threadId_{0};
  WaitableEvent stopEvent_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopRequested_{false};
};
