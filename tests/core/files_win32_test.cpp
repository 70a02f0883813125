#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/directory_search.h"
#include "core/files/file_handle.h"
#include "core/files/shell_operations.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;

std::wstring OwnExecutable() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

TEST(FileHandleWin32, ALockedFileIsReported) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"locked.bin");
  FileHandle owner(path);
  ASSERT_EQ(owner.Create(kFileExclusive), kFileOk);
  FileHandle other(path);
  EXPECT_EQ(other.Open(kFileReadOnly), kFileLocked);
  owner.Close();

  FileHandle reader(path);
  ASSERT_EQ(reader.Open(kFileReadOnly), kFileOk);
  FileHandle secondReader(path);
  EXPECT_EQ(secondReader.Open(kFileReadOnly), kFileOk) << "others may read";
  FileHandle writer(path);
  EXPECT_EQ(writer.Open(0), kFileLocked) << "nobody may write";
}

TEST(FileHandleWin32, TellsExecutableImagesApart) {
  TempFolder folder;
  const std::wstring text = folder.Path(L"notes.txt");
  {
    FileHandle file(text);
    ASSERT_EQ(file.Create(0), kFileOk);
    ASSERT_EQ(file.Write("MZ not really an image", 22), kFileOk);
  }
  FileHandle notImage(text);
  EXPECT_EQ(notImage.GetImageMachine(), 0);
  EXPECT_TRUE(notImage.IsOpen()) << "left open for the caller";
  FileHandle self(OwnExecutable());
  EXPECT_EQ(self.GetImageMachine(), 2);
  FileHandle missing(folder.Path(L"missing.dll"));
  EXPECT_EQ(missing.GetImageMachine(), 0);
}

TEST(DirectorySearchWin32, SkipsHiddenAndSystemEntries) {
  TempFolder folder;
  for (const wchar_t* name : {L"shown.wav", L"hidden.wav", L"system.wav"}) {
    FileHandle file(folder.Path(name));
    ASSERT_EQ(file.Create(0), kFileOk);
  }
  SetFileAttributesW(folder.Path(L"hidden.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(folder.Path(L"system.wav").c_str(), FILE_ATTRIBUTE_SYSTEM);
  std::vector<std::wstring> names;
  DirectorySearch search;
  for (bool found = search.First(folder.Path(L""), L"*.wav"); found; found = search.Next()) {
    names.push_back(search.GetName());
  }
  EXPECT_EQ(names, std::vector<std::wstring>{L"shown.wav"});
  SetFileAttributesW(folder.Path(L"hidden.wav").c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesW(folder.Path(L"system.wav").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ShellWin32, OpeningNeedsAnOwnerWindow) {
  EXPECT_FALSE(OpenWithShell(L"C:\\", L"", nullptr));
  EXPECT_EQ(DeleteToRecycleBin({}), kFileOk);
}

}  // namespace
