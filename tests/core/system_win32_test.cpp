#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/system/font.h"
#include "core/system/resource_string.h"
#include "core/system/system_info.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;

// The helper program lies in its own folder beside this test program's.
std::wstring CrashHelperPath() {
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::wstring folder = GetDirectoryPart(std::wstring(own, length));
  folder.pop_back();
  return JoinPath(GetDirectoryPart(folder), L"core_crash_helper\\core_crash_helper.exe");
}

// Runs the helper and returns its exit code.
DWORD RunCrashHelper(const std::wstring& dumpPath) {
  std::wstring command = L"\"" + CrashHelperPath() + L"\"";
  if (!dumpPath.empty()) command += L" \"" + dumpPath + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start the crash helper, error " << GetLastError();
    return 0;
  }
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(CrashDumpWin32, AFaultingProcessLeavesAMinidump) {
  TempFolder folder;
  const std::wstring dump = folder.Path(L"Tarvik_1_0_crash.dmp");
  EXPECT_EQ(RunCrashHelper(dump), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  FileHandle file(dump);
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  char magic[4] = {};
  ASSERT_EQ(file.Read(magic, 4), kFileOk);
  EXPECT_EQ(std::string(magic, 4), "MDMP");
}

TEST(CrashDumpWin32, WithoutAPathNothingIsWritten) {
  TempFolder folder;
  EXPECT_EQ(RunCrashHelper(L""), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  EXPECT_FALSE(FileExists(folder.Path(L"Tarvik_1_0_crash.dmp")));
}

TEST(SystemWin32, MetricsVersionAndResources) {
  SystemInfo info;
  EXPECT_TRUE(info.windows7OrLater);
  EXPECT_GT(info.verticalScrollBarWidth, 0);
  EXPECT_GT(info.horizontalScrollBarHeight, 0);
  EXPECT_GT(info.dragWidth, 0);
  EXPECT_EQ(LoadResourceString(54321), L"") << "no such string";
}

TEST(FontWin32, CreatesAndMeasures) {
  Font font;
  SetDefaultFont(&font);
  ASSERT_TRUE(font.Create({12, 2, kFontSizeInPixels | kFontBold, L"Arial"}));
  EXPECT_NE(font.Handle(), nullptr);
  EXPECT_EQ(font.RequestedHeight(), 12);
  EXPECT_GT(font.LineHeight(), 0);
  EXPECT_EQ(font.VerticalOffset(), 2);
  ASSERT_TRUE(font.Create({9, 0, 0, {}}));
  EXPECT_LT(font.RequestedHeight(), 0);
  EXPECT_GT(font.LineHeight(), 0);
  {
    Font other;
    SetDefaultFont(&other);
  }
  EXPECT_EQ(DefaultFont(), nullptr) << "a destroyed default font stops being it";
}

}  // namespace
