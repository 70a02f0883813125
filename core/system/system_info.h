#pragma once
// The process-wide record of processor features, Windows version flags and
// the system metrics the window layer reads.

#include <cstdint>

struct SystemInfo {
  // Fills every field and becomes the record CurrentSystemInfo() returns.
  SystemInfo();
  ~SystemInfo();
  SystemInfo(const SystemInfo&) = delete;
  SystemInfo& operator=(const SystemInfo&) = delete;

  bool mmx = false;
  bool sse = false;
  bool sse2 = false;
  bool sse3 = false;
  bool ssse3 = false;
  bool sse41 = false;
  bool sse42 = false;
  bool windows2000OrLater = false;
  bool windowsXpOrLater = false;
  bool windowsVistaOrLater = false;
  bool windows7OrLater = false;
  bool filled = false;
  std::int32_t dragWidth = 0;
  std::int32_t dragHeight = 0;
  std::int32_t horizontalScrollBarHeight = 0;
  std::int32_t verticalScrollBarWidth = 0;
};

// The living record, or null.
SystemInfo* CurrentSystemInfo() noexcept;

// The processor feature bits of CPUID leaf 1 into the seven feature flags.
void ReadProcessorFeatures(SystemInfo& info);
// The four version flags from a Windows major and minor version.
void SetWindowsVersion(SystemInfo& info, std::uint32_t major, std::uint32_t minor);
// The version flags stay false unless the system reports an NT-family
// version (and always outside Windows).
void ReadWindowsVersion(SystemInfo& info);
// Reads the drag thresholds and scroll-bar sizes again (on a change of the
// system's non-client metrics). Does nothing outside Windows.
void ReadSystemMetrics(SystemInfo& info);
