/*
 * Counts the processors in the calling thread's affinity mask with sched_getaffinity.
 */
#include <sched.h>

#include "core/platform/processor_affinity.h"

std::int32_t AffinityProcessorCount() noexcept {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 0;
  return CPU_COUNT(&set);
}
