/*
 * Runs a job on its own thread, once per wake, sleeping on an event in between. Two atomic flags
 * carry the stop request in and the completion out.
 */
#include "plugins/ambrel/effect/room_worker.h"

#include <chrono>
#include <system_error>

bool RoomWorker::Start(std::function<void()> job) {
  if (Running()) return true;
  job_ = std::move(job);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void RoomWorker::Stop() {
  if (!Running()) return;
  // Raised before the signal, so the woken thread sees it and leaves without running the job.
  stop_.exchange(true, std::memory_order_acq_rel);
  wake_.Signal();
  thread_.join();
  stop_.exchange(false, std::memory_order_acq_rel);
}

void RoomWorker::Wake() {
  // Cleared before the signal; afterwards it could erase the completion of a fast job.
  done_.exchange(false, std::memory_order_acq_rel);
  wake_.Signal();
}

void RoomWorker::WaitUntilDone() {
  while (Running() && !done_.load(std::memory_order_acquire)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void RoomWorker::ClearFlags() {
  stop_.exchange(false, std::memory_order_acq_rel);
  done_.exchange(false, std::memory_order_acq_rel);
}

void RoomWorker::Run() {
  RaiseCurrentThreadPriority();
  for (;;) {
    wake_.Wait();
    if (stop_.load(std::memory_order_acquire)) return;
    job_();
    done_.exchange(true, std::memory_order_acq_rel);
  }
}
