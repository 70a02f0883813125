#pragma once
// Thread identity, priority and sleeping: the few thread services the
// portable libraries need beyond <thread>.

#include <cstdint>
#include <thread>
#include <utility>

// The operating system's id of the calling thread; never 0.
std::uint32_t CurrentThreadId() noexcept;

// The operating system's id of this process.
std::uint32_t CurrentProcessId() noexcept;

enum class ThreadPriority : std::int8_t {
  Idle,
  Lowest,
  BelowNormal,
  Normal,
  AboveNormal,
  Highest,
  TimeCritical,
};

// Best effort: returns false when the system refused the priority.
bool SetCurrentThreadPriority(ThreadPriority priority) noexcept;

// Best effort: the whole process runs above normal priority, or normal.
bool SetProcessPriorityAboveNormal(bool above) noexcept;

void SleepMilliseconds(std::uint32_t milliseconds) noexcept;

// Starts a thread that sets its own priority before it runs the body.
template <class Body>
std::thread StartThread(ThreadPriority priority, Body&& body) {
  return std::thread([priority, body = std::forward<Body>(body)]() mutable {
    SetCurrentThreadPriority(priority);
    body();
  });
}
