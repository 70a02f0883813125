#pragma once
// The number of operator new calls of the benchmark program so far.
#include <cstdint>

std::int64_t AllocationCount() noexcept;
