/*
 * Forwards the portable thread services to Win32; the two priority setters turn a refusal by the
 * system into false.
 */
#include <windows.h>

#include "core/platform/thread_services.h"

std::uint32_t CurrentThreadId() noexcept { return GetCurrentThreadId(); }

std::uint32_t CurrentProcessId() noexcept { return GetCurrentProcessId(); }

bool SetProcessPriorityAboveNormal(bool above) noexcept {
  return SetPriorityClass(GetCurrentProcess(), above ? ABOVE_NORMAL_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS) != FALSE;
}

bool SetCurrentThreadPriority(ThreadPriority priority) noexcept {
  // These levels are relative to the process priority class, so SetProcessPriorityAboveNormal
  // shifts their effect as well.
  int level = THREAD_PRIORITY_NORMAL;
  switch (priority) {
    case ThreadPriority::Idle: level = THREAD_PRIORITY_IDLE; break;
    case ThreadPriority::Lowest: level = THREAD_PRIORITY_LOWEST; break;
    case ThreadPriority::BelowNormal: level = THREAD_PRIORITY_BELOW_NORMAL; break;
    case ThreadPriority::Normal: level = THREAD_PRIORITY_NORMAL; break;
    case ThreadPriority::AboveNormal: level = THREAD_PRIORITY_ABOVE_NORMAL; break;
    case ThreadPriority::Highest: level = THREAD_PRIORITY_HIGHEST; break;
    case ThreadPriority::TimeCritical: level = THREAD_PRIORITY_TIME_CRITICAL; break;
  }
  // GetCurrentThread returns a pseudo handle, which needs no closing.
  return SetThreadPriority(GetCurrentThread(), level) != FALSE;
}

// Zero only gives up the rest of the time slice; 0xFFFFFFFF is INFINITE and never returns.
void SleepMilliseconds(std::uint32_t milliseconds) noexcept { Sleep(milliseconds); }
