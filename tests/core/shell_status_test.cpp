#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/shell_operations.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ShellOperations, FailuresComeBackFromTheShellsOwnResult) {
  EXPECT_EQ(StatusFromShellOperation(0, false), kFileOk);
  EXPECT_EQ(StatusFromShellOperation(0, true), kFileCancelled);
  EXPECT_EQ(StatusFromShellOperation(2, false), kFileFailed) << "not 0, whatever the thread's last error says";
  EXPECT_EQ(StatusFromShellOperation(0x7C, true), kFileFailed);
}

TEST(ShellOperations, TheExplorerOpensOnlyExistingFoldersQuoted) {
  tarvik_test::TempFolder folder;
  const std::wstring odd = folder.Path(L"a #1 100% b");
  std::filesystem::create_directories(std::filesystem::path(odd));
  const std::wstring file = folder.Path(L"file.txt");
  std::ofstream(std::filesystem::path(file)) << "x";
  EXPECT_EQ(ExplorerArguments(odd), L"\"" + odd + L"\"");
  for (const std::wstring& refused : {folder.Path(L"missing"), file, std::wstring(L"relative"), std::wstring()})
    EXPECT_FALSE(ExplorerArguments(refused)) << refused.size();
#ifdef _WIN32
  EXPECT_FALSE(ExploreFolder(odd, nullptr));
#endif
}

}  // namespace
