// Replaces the global operator new of the program to count calls; the
// other forms of new and delete go through these two.
#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/counts_allocations.h"

namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

std::int64_t AllocationCount() noexcept { return allocations.load(std::memory_order_relaxed); }

bool AllocationsCounted() noexcept { return TARVIK_COUNTS_ALLOCATIONS != 0; }

#if TARVIK_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
