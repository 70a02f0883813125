// The system DLLs the program loads by name come from the system folder,
// whatever lies beside the program: a DLL named Avrt.dll lies beside this
// test program (tests/app/planted_library).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/platform/platform_system_calls.h"
#include "core/text/utf8.h"

namespace {

std::wstring FolderOfModuleAt(const void* address) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
    return L"";
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
  const std::wstring file(path, length);
  return file.substr(0, file.find_last_of(L'\\'));
}

TEST(SystemLibraries, TheSchedulerEntryPointsComeFromTheSystemFolder) {
  const MmSchedulerEntryPoints found = SystemPlatformCalls().resolveMmScheduler();
  ASSERT_NE(found.setThreadCharacteristics, nullptr);
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring folder = FolderOfModuleAt(reinterpret_cast<const void*>(found.setThreadCharacteristics));
  EXPECT_EQ(::CompareStringOrdinal(folder.c_str(), -1, system, -1, TRUE), CSTR_EQUAL)
      << ToUtf8(folder);
}

}  // namespace
