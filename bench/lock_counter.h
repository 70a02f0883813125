#pragma once
// The blocking lock calls (mutexes, read-write locks) the calling thread has
// made so far. A program that uses it compiles bench/lock_counter.cpp,
// which takes the place of the C library's lock functions to count calls
// (tests that check a path takes no lock, like the audio thread's).
#include <cstdint>

std::int64_t ThreadLockCount() noexcept;
// False where the count stays 0: in the windows tree, whose lock functions
// cannot be replaced, and under ThreadSanitizer, whose runtime replaces
// them itself.
bool LocksCounted() noexcept;
