#include <time.h>

#include "core/platform/clock.h"

std::int64_t PerformanceCounter() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t PerformanceFrequency() noexcept { return 1000000000; }

std::int64_t MonotonicMicroseconds() noexcept { return PerformanceCounter() / 1000; }

std::uint32_t MillisecondTime() noexcept { return static_cast<std::uint32_t>(PerformanceCounter() / 1000000); }
