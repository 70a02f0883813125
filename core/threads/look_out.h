#pragma once
// Watching for a condition a short while before falling back to a wait on
// an event, giving way to whoever needs the processor between two looks:
// for hand-offs between threads that follow each other within
// microseconds, where waking a sleeper costs more than the watch.

#include <chrono>
#include <thread>

// True as soon as `done()` holds, false once `limit` has passed first.
template <class Done>
bool LookOut(Done&& done, std::chrono::microseconds limit) noexcept {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::yield();
  }
  return true;
}
