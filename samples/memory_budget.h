#pragma once
// How much sample memory the cache may hold: half of what the machine has
// free (counting what the cache holds already as free), capped by the
// user's setting, never below a floor that keeps playback going.

#include <cstdint>

#include "core/platform/memory_status.h"

inline constexpr std::uint64_t kMebibyte = 1048576;
inline constexpr std::uint64_t kMinimumSampleMemory = 32 * kMebibyte;
inline constexpr std::int32_t kDefaultCacheMaxMemMB = 512;

// The budget in bytes. `maxMemMB` below 0 counts as 0.
std::uint64_t SampleMemoryLimit(std::int32_t maxMemMB, const MemoryStatus& status, std::uint64_t inUse) noexcept;

// Where the cache reads the machine's memory figures; tests put their own.
using MemoryStatusReader = bool (*)(MemoryStatus* status);
