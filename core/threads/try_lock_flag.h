#pragma once
// A lock for values that the audio thread shares with other threads: the
// audio thread only tries it (never waits); the other threads hold it for a
// few loads or stores and wait for each other by yielding.

#include <atomic>
#include <thread>

class TryLockFlag {
 public:
  bool TryLock() noexcept { return !busy_.exchange(true, std::memory_order_acquire); }
  void Lock() noexcept {
    while (busy_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
  }
  void Unlock() noexcept { busy_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> busy_{false};
};
