#include <windows.h>
#include <mmsystem.h>

#include "core/platform/clock.h"

std::int64_t PerformanceCounter() noexcept {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::int64_t PerformanceFrequency() noexcept {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
  }();
  return frequency;
}

std::int64_t MonotonicMicroseconds() noexcept {
  const std::int64_t ticks = PerformanceCounter();
  const std::int64_t frequency = PerformanceFrequency();
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

std::uint32_t MillisecondTime() noexcept { return timeGetTime(); }
