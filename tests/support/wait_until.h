#pragma once
// Polls a condition, for tests of threads and timers: true as soon as it
// holds, false when it still does not after the time-out.

#include <chrono>
#include <cstdint>

#include "core/platform/thread_services.h"

namespace tarvik_test {

template <class Condition, class Step>
bool WaitUntil(Condition condition, std::uint32_t timeoutMs, Step step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
  }
  return true;
}

template <class Condition>
bool WaitUntil(Condition condition, std::uint32_t timeoutMs = 5000) {
  return WaitUntil(condition, timeoutMs, [] { SleepMilliseconds(1); });
}

}  // namespace tarvik_test
