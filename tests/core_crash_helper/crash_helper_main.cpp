#include <windows.h>

#include "core/system/crash_dump.h"

int wmain(int argc, wchar_t** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  if (argc > 1) SetCrashDumpPath(argv[1]);
  InstallCrashDumpFilter();
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
