#pragma once
// The machine's memory, as the sample cache sizes its budget from it.
#include <cstdint>

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;
  std::uint64_t availablePhysical = 0;
  std::uint64_t availableVirtual = 0;  // address space this process may still use
  std::uint32_t loadPercent = 0;  // share of physical memory in use
};

// False (and a zeroed status) when the system could not tell.
bool ReadMemoryStatus(MemoryStatus* status) noexcept;
