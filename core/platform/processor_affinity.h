#pragma once
// How many processors this process may run on.

#include <cstdint>

// The processors in the process affinity mask, or 0 when the mask cannot
// be read.
std::int32_t AffinityProcessorCount() noexcept;
