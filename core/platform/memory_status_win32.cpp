/*
 * Copies the figures of one GlobalMemoryStatusEx call into the status.
 */
#include <windows.h>

#include "core/platform/memory_status.h"

bool ReadMemoryStatus(MemoryStatus* status) noexcept {
  *status = MemoryStatus{};
  MEMORYSTATUSEX info{};
  // The call fails unless dwLength holds the size of the structure.
  info.dwLength = sizeof(info);
  if (!GlobalMemoryStatusEx(&info)) return false;
  status->totalPhysical = info.ullTotalPhys;
  status->availablePhysical = info.ullAvailPhys;
  status->availableVirtual = info.ullAvailVirtual;
  status->loadPercent = info.dwMemoryLoad;
  return true;
}
