#pragma once
// The process-wide unhandled-exception filter that writes a minidump before
// the process ends.

#include <string>

struct _EXCEPTION_POINTERS;

// The file name of the dump: product name, "_", version, with every space
// and "." made "_", then "_crash.dmp" ("Tarvik_3_3_7_crash.dmp").
std::wstring MakeCrashDumpFileName(const std::wstring& productName, const std::wstring& productVersion);
// The dump's full path in folder, or empty when the folder or the product
// name is unknown or the path would not be shorter than 260 characters.
std::wstring MakeCrashDumpPath(const std::wstring& folder, const std::wstring& productName,
                               const std::wstring& productVersion);

// Where the filter writes; without a path it writes nothing.
void SetCrashDumpPath(const std::wstring& path);
const std::wstring& CrashDumpPath();

#ifdef _WIN32
// The filter writes the dump (with the data segments) and lets the process
// end; installing it makes it the process's filter.
long __stdcall CrashDumpFilter(_EXCEPTION_POINTERS* exception);
void InstallCrashDumpFilter();
#endif
