#include <windows.h>
// dbghelp.h needs the definitions of windows.h first.
#include <dbghelp.h>

#include "core/system/crash_dump.h"

long __stdcall CrashDumpFilter(_EXCEPTION_POINTERS* exception) {
  const std::wstring& path = CrashDumpPath();
  if (path.empty()) return EXCEPTION_EXECUTE_HANDLER;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return EXCEPTION_EXECUTE_HANDLER;
  MINIDUMP_EXCEPTION_INFORMATION information;
  information.ThreadId = GetCurrentThreadId();
  information.ExceptionPointers = exception;
  information.ClientPointers = FALSE;
  MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpWithDataSegs, &information, nullptr,
                    nullptr);
  CloseHandle(file);
  return EXCEPTION_EXECUTE_HANDLER;
}

void InstallCrashDumpFilter() { SetUnhandledExceptionFilter(CrashDumpFilter); }
