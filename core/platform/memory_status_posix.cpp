/*
 * Fills the status from two sources: physical memory from the lines of /proc/meminfo, address
 * space from the process's own resource limit. The load is computed from the two physical figures,
 * so both must be found first.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/platform/memory_status.h"

namespace {

// A "Name:   12345 kB" line of /proc/meminfo, in bytes.
bool ReadMeminfoValue(const char* line, const char* name, std::uint64_t* bytes) {
  const std::size_t length = std::strlen(name);
  // The colon check keeps a name from matching a longer one that begins with it.
  if (std::strncmp(line, name, length) != 0 || line[length] != ':') return false;
  unsigned long long kilobytes = 0;
  if (std::sscanf(line + length + 1, "%llu", &kilobytes) != 1) return false;
  *bytes = kilobytes * 1024ull;
  return true;
}

}  // namespace

bool ReadMemoryStatus(MemoryStatus* status) noexcept {
  *status = MemoryStatus{};
  std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
  if (meminfo == nullptr) return false;
  char line[256];
  bool haveTotal = false;
  bool haveAvailable = false;
  while (std::fgets(line, sizeof line, meminfo) != nullptr) {
    // The |= keeps an earlier match while later lines fail to match.
    haveTotal |= ReadMeminfoValue(line, "MemTotal", &status->totalPhysical);
    haveAvailable |= ReadMeminfoValue(line, "MemAvailable", &status->availablePhysical);
  }
  std::fclose(meminfo);
  if (!haveTotal || !haveAvailable || status->totalPhysical == 0) {
    *status = MemoryStatus{};
    return false;
  }
  // Without an address-space limit the process may map far more than the
  // machine holds.
  rlimit limit{};
  status->availableVirtual = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                 ? std::uint64_t(limit.rlim_cur)
                                 : ~std::uint64_t(0);
  const std::uint64_t used = status->totalPhysical - status->availablePhysical;
  // The total was checked for 0 above. With 16000 bytes in total and 4000 available, 12000 are
  // used and the load is 75.
  status->loadPercent = static_cast<std::uint32_t>(used * 100 / status->totalPhysical);
  return true;
}
