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

// The same clock in 64 bits: MillisecondTime carried across its wraps, so
// that time formulas keep running after 49.7 days. Any thread.
std::int64_t MillisecondTime64() noexcept;

// The carrying step on its own: the 64-bit time of `now`, given the last
// 64-bit time any caller saw (`last`, updated). For tests of the wrap.
std::int64_t ExtendMillisecondTime(std::uint32_t now, std::int64_t& last) noexcept;
