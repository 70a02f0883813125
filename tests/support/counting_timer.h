#pragma once
// A timer that counts its ticks and notes what it saw while ticking, for the
// tests of every timer mode.

#include <atomic>
#include <chrono>
#include <functional>

#include "core/threads/timer.h"

namespace tarvik_test {

class CountingTimer : public Timer {
 public:
  using Timer::Timer;
  ~CountingTimer() override { Stop(); }

  void OnTick() override {
    activeInTick = IsActive();
    idInTick = Id();
    if (ticks.load() == 0) firstTick = std::chrono::steady_clock::now();
    if (onTick) onTick(*this);
    ticks.fetch_add(1);
  }

  std::atomic<int> ticks{0};
  std::atomic<bool> activeInTick{false};
  std::atomic<std::uint64_t> idInTick{0};
  std::chrono::steady_clock::time_point firstTick;
  std::function<void(CountingTimer&)> onTick;
};

inline long MillisecondsSince(std::chrono::steady_clock::time_point start,
                              std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now()) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
}

// Starts the timer and waits for `count` ticks, with `waitUntil` (a plain
// wait, or one that pumps messages); returns the milliseconds they took, or
// -1 when they did not come.
template <class WaitUntil>
long TimeTicks(CountingTimer& timer, std::uint32_t periodMs, int count, WaitUntil waitUntil) {
  const auto start = std::chrono::steady_clock::now();
  timer.Start(periodMs);
  if (!waitUntil([&] { return timer.ticks.load() >= count; })) return -1;
  return MillisecondsSince(start);
}

}  // namespace tarvik_test
