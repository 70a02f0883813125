#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "plugins/ambrel/effect/wake_event.h"

// The thread that computes new rooms while the old one keeps sounding. The
// audio thread wakes it for one job and later takes the done flag; it never
// waits for it.
class RoomWorker {
 public:
  ~RoomWorker() { Stop(); }

  // Starts the thread unless it runs; answers whether it runs.
  bool Start(std::function<void()> job);
  // Ends the thread after the job it may be running, and joins it.
  void Stop();
  bool Running() const { return thread_.joinable(); }

  // Audio thread: clears the done flag and wakes the worker for one job.
  void Wake();
  // Audio thread: whether the job has finished since the last Wake (takes
  // the flag).
  bool TakeDone() { return done_.exchange(false, std::memory_order_acq_rel); }
  // Control thread: waits until the job of the last Wake has finished.
  void WaitUntilDone();
  void ClearFlags();

 private:
  void Run();

  std::function<void()> job_;
  std::thread thread_;
  WakeEvent wake_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
};
