#include <windows.h>

#include "core/system/system_info.h"

void ReadWindowsVersion(SystemInfo& info) {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // The query is deprecated for its compatibility answers, which still tell
  // the flags here apart.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const BOOL ok = GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
#pragma GCC diagnostic pop
  if (!ok || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return;
  SetWindowsVersion(info, version.dwMajorVersion, version.dwMinorVersion);
}

void ReadSystemMetrics(SystemInfo& info) {
  info.dragWidth = GetSystemMetrics(SM_CXDRAG);
  info.dragHeight = GetSystemMetrics(SM_CYDRAG);
  info.horizontalScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  info.verticalScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
}
