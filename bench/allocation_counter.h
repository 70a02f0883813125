#pragma once
// The number of operator new calls of the program so far. A program that
// uses it compiles bench/allocation_counter.cpp, which replaces the global
// operator new (benchmarks, and tests that check a path allocates nothing).
#include <cstdint>

std::int64_t AllocationCount() noexcept;
// False where the count stays 0: under ThreadSanitizer, whose runtime
// defines the global operator new itself.
bool AllocationsCounted() noexcept;
