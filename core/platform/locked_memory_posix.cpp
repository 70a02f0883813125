/*
 * Maps zeroed private pages and tries to pin them with mlock, recording whether that worked so
 * that the release undoes just what was done.
 */
#include <sys/mman.h>

#include "core/platform/locked_memory.h"

LockedMemory CommitLockedMemory(std::size_t size) noexcept {
  LockedMemory memory;
  if (size == 0) return memory;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return memory;
  memory.data = p;
  memory.size = size;
  // A refused lock leaves a usable block.
  memory.locked = mlock(p, size) == 0;
  return memory;
}

void ReleaseLockedMemory(LockedMemory& memory) noexcept {
  if (memory.data != nullptr) {
    if (memory.locked) munlock(memory.data, memory.size);
    munmap(memory.data, memory.size);
  }
  memory = LockedMemory{};
}
