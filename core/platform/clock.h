#pragma once
// Time sources: a monotonic high-resolution counter and the millisecond clock.
#include <cstdint>

// Ticks of the monotonic performance counter and their rate per second.
std::int64_t PerformanceCounter() noexcept;
std::int64_t PerformanceFrequency() noexcept;

// Monotonic microseconds from an arbitrary origin.
std::int64_t MonotonicMicroseconds() noexcept;

// A wrapping 32-bit millisecond clock (the multimedia timer's time).
std::uint32_t MillisecondTime() noexcept;
