#pragma once
// Committed page memory, locked into physical memory where the system
// allows it (the audio thread must never fault it in).

#include <cstddef>

struct LockedMemory {
  void* data = nullptr;  // null when the memory could not be committed
  std::size_t size = 0;
  bool locked = false;   // locking may be refused; the memory is usable anyway
};

// Zeroed memory of size bytes; an empty result for 0 or on failure.
LockedMemory CommitLockedMemory(std::size_t size) noexcept;
// Unlocks (when locked) and releases; leaves the record empty.
void ReleaseLockedMemory(LockedMemory& memory) noexcept;
