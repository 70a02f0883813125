#pragma once
// The number of operator new calls of the benchmark program so far. A
// program that uses it compiles bench/allocation_counter.cpp, which replaces
// the global operator new.
#include <cstdint>

std::int64_t AllocationCount() noexcept;
