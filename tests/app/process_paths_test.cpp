#include "app/platform/process_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessPaths, ProgramFolderOfItsFileName) {
  const struct {
    std::wstring name;
    std::wstring folder;
  } cases[] = {
      {L"c:\\Program Files\\Tarvik\\Tarvik.exe", L"C:\\Program Files\\Tarvik\\"},
      {L"D:\\Tarvik.exe", L"D:\\"},
      {L"c:Tarvik.exe", L"C:"},
      {L"\\\\server\\share\\bin/Tarvik.exe", L"\\\\server\\share\\bin/"},
      {L"Tarvik.exe", L""},
      {L"", L""},
      {L"c:\\" + std::wstring(252, L'a') + L".exe", L"C:\\"},  // 259 characters
      {L"c:\\" + std::wstring(253, L'a') + L".exe", L""},     // 260: too long
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramFolderOf(c.name), c.folder) << c.name.size();
}

TEST(ProcessPaths, ApplicationDataFallsBackToTheProgramFolder) {
  const std::wstring program = L"C:\\Tarvik\\";
  EXPECT_EQ(ApplicationDataFolderOf(std::nullopt, L"Maker", L"Tarvik", program), program);
  EXPECT_EQ(ApplicationDataFolderOf(std::wstring(), L"Maker", L"Tarvik", program), program);
  EXPECT_EQ(ApplicationDataFolderOf(std::wstring(L"relative"), L"", L"Tarvik", program), program)
      << "a relative folder never exists";
  EXPECT_EQ(ApplicationDataFolderOf(std::wstring(L"C:\\no such folder"), L"Maker", L"Tarvik", program), program);
}

}  // namespace
