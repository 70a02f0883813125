/*
 * Reserves and commits pages in one call, then tries to lock them; the release unlocks only what
 * was locked.
 */
#include <windows.h>

#include "core/platform/locked_memory.h"

LockedMemory CommitLockedMemory(std::size_t size) noexcept {
  LockedMemory memory;
  if (size == 0) return memory;
  void* p = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (p == nullptr) return memory;
  memory.data = p;
  memory.size = size;
  memory.locked = VirtualLock(p, size) != 0;
  return memory;
}

void ReleaseLockedMemory(LockedMemory& memory) noexcept {
  if (memory.data != nullptr) {
    if (memory.locked) VirtualUnlock(memory.data, memory.size);
    // MEM_RELEASE demands a size of 0 and frees the whole reservation.
    VirtualFree(memory.data, 0, MEM_RELEASE);
  }
  memory = LockedMemory{};
}
