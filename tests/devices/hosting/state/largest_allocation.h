#pragma once
// The largest single allocation of this test program since the last reset:
// the program replaces the global operator new to watch what a reader asks
// for on behalf of sizes it read.

#include <cstddef>

namespace tarvik_test {

void ResetLargestAllocation() noexcept;
std::size_t LargestAllocation() noexcept;

}  // namespace tarvik_test
