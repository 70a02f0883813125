#include "core/files/directory_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/files/file_handle.h"
#include "core/platform/native_file.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<std::wstring> Search(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  DirectorySearch search;
  for (bool found = search.First(folder, pattern); found; found = search.Next()) names.push_back(search.GetName());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DirectorySearch, ListsMatchingEntriesOnly) {
  tarvik_test::TempFolder folder;
  for (const wchar_t* name : {L"one.wav", L"Two.WAV", L"notes.txt", L"long.wavx"}) {
    FileHandle file(folder.Path(name));
    ASSERT_EQ(file.Create(0), kFileOk);
  }
  ASSERT_EQ(FileSystemCalls().createDirectory(folder.Path(L"Sub")), FileError::None);

  EXPECT_EQ(Search(folder.Path(L""), L"*.wav"), (std::vector<std::wstring>{L"Two.WAV", L"one.wav"}));
  EXPECT_EQ(Search(folder.Path(L""), L"*"),
            (std::vector<std::wstring>{L"Sub", L"Two.WAV", L"long.wavx", L"notes.txt", L"one.wav"}))
      << "never the folder itself nor its parent";
  EXPECT_TRUE(Search(folder.Path(L""), L"*.mid").empty());
  EXPECT_TRUE(Search(folder.Path(L"missing"), L"*").empty());

  DirectorySearch search;
  EXPECT_FALSE(search.Next()) << "no search runs";
  ASSERT_TRUE(search.First(folder.Path(L""), L"Sub"));
  EXPECT_TRUE(search.IsDirectory());
}

}  // namespace
