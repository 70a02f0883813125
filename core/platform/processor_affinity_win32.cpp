/*
 * Counts the set bits of the process affinity mask: a mask of binary 1011 gives 3.
 */
#include <windows.h>

#include <bit>

#include "core/platform/processor_affinity.h"

std::int32_t AffinityProcessorCount() noexcept {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
  return static_cast<std::int32_t>(std::popcount(static_cast<std::uint64_t>(process)));
}
