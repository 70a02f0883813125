#include "core/threads/priority_recursive_mutex.h"

bool PriorityRecursiveMutex::HeldByThisThread() const noexcept {
  // Only the holder stores its own id, so a thread reads its own id here
  // only while it holds the mutex.
  return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void PriorityRecursiveMutex::Enter() noexcept {
  if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void PriorityRecursiveMutex::WaitForTheThreadAhead() {
  if (waitingAhead_.load(std::memory_order_acquire) == 0) return;
  std::unique_lock<std::mutex> gate(gate_);
  turn_.wait(gate, [this] { return waitingAhead_.load(std::memory_order_acquire) == 0; });
}

void PriorityRecursiveMutex::lock() {
  if (!HeldByThisThread()) WaitForTheThreadAhead();
  mutex_.lock();
  Enter();
}

bool PriorityRecursiveMutex::try_lock() {
  if (!mutex_.try_lock()) return false;
  Enter();
  return true;
}

void PriorityRecursiveMutex::unlock() {
  if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
  mutex_.unlock();
}

void PriorityRecursiveMutex::LockAhead() {
  if (HeldByThisThread()) {
    lock();
    return;
  }
  waitingAhead_.fetch_add(1, std::memory_order_acq_rel);
  mutex_.lock();
  Enter();
  {
    // Under the gate, so that a thread about to wait on it cannot miss the
    // change.
    std::lock_guard<std::mutex> gate(gate_);
    waitingAhead_.fetch_sub(1, std::memory_order_acq_rel);
  }
  turn_.notify_all();
}
