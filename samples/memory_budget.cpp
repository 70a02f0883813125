#include "samples/memory_budget.h"

#include <algorithm>

std::uint64_t SampleMemoryLimit(std::int32_t maxMemMB, const MemoryStatus& status, std::uint64_t inUse) noexcept {
  const std::uint64_t free = std::min(status.availablePhysical, status.availableVirtual);
  const std::uint64_t cap = std::uint64_t(std::max(maxMemMB, 0)) * kMebibyte;
  // Halved before adding, so that no figure overflows.
  const std::uint64_t half = free / 2 + inUse / 2 + (free % 2 + inUse % 2) / 2;
  return std::max(std::min(cap, half), kMinimumSampleMemory);
}
