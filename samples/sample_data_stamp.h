#pragma once
// The process-wide counter stored in a sample block at every change of its
// data or place, so that views can tell whether the data under a block
// changed since they last drew it. Blocks of different channels change
// under different holds (a shared project lock only, for new silence), so
// the counter is atomic.

#include <atomic>
#include <cstdint>

extern std::atomic<std::int32_t> SampleDataStamp;

// Increments the counter (wrapping) and returns the new value.
std::int32_t NextSampleDataStamp() noexcept;
