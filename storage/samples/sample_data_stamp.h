#pragma once
// The process-wide counter stored in a sample block at every change of its
// data or place, so that views can tell whether the data under a block
// changed since they last drew it. Changed only under the locks that guard
// the blocks.

#include <cstdint>

extern std::int32_t SampleDataStamp;

// Increments the counter and returns the new value.
std::int32_t NextSampleDataStamp() noexcept;
