#include "core/system/system_info.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
SystemInfo* g_systemInfo = nullptr;
}  // namespace

SystemInfo::SystemInfo() {
  ReadProcessorFeatures(*this);
  ReadWindowsVersion(*this);
  filled = true;
  ReadSystemMetrics(*this);
  g_systemInfo = this;
}

SystemInfo::~SystemInfo() {
  if (g_systemInfo == this) g_systemInfo = nullptr;
}

SystemInfo* CurrentSystemInfo() noexcept { return g_systemInfo; }

void ReadProcessorFeatures(SystemInfo& info) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return;
  info.mmx = (edx >> 23) & 1;
  info.sse = (edx >> 25) & 1;
  info.sse2 = (edx >> 26) & 1;
  info.sse3 = (ecx >> 0) & 1;
  info.ssse3 = (ecx >> 9) & 1;
  info.sse41 = (ecx >> 19) & 1;
  info.sse42 = (ecx >> 20) & 1;
#else
  (void)info;
#endif
}

void SetWindowsVersion(SystemInfo& info, std::uint32_t major, std::uint32_t minor) {
  info.windows2000OrLater = major > 4;
  info.windowsXpOrLater = major > 5 || (major == 5 && minor != 0);
  info.windowsVistaOrLater = major > 5;
  info.windows7OrLater = major > 6 || (major == 6 && minor != 0);
}
