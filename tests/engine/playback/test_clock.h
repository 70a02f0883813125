#pragma once
// A millisecond clock the engine tests set by hand: the render core reads
// it wherever it would read the system's clock.

#include <cstdint>

namespace tarvik_test {

inline std::int64_t gClockMs = 0;
inline std::int64_t TestClock() noexcept { return gClockMs; }

}  // namespace tarvik_test
