// The temporary file of a save: its name is never the target's, whether or
// not something is there, and the replace refuses a read-only target.

#include "core/files/temporary_save.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/path_utils.h"
#include "core/text/utf8.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::ReadFileBytes;
using tarvik_test::TempFolder;
using tarvik_test::WriteFileBytes;

TEST(TemporarySave, TheNameIsTheFirstFreeOneBesideTheTargetAndNeverTheTarget) {
  TempFolder folder;
  const std::wstring target = folder.Path(L"take.wav");
  EXPECT_EQ(TemporaryNameFor(target), target + L"Temp001") << "nothing at the target";
  WriteFileBytes(target, "old");
  EXPECT_EQ(TemporaryNameFor(target), target + L"Temp001");
  WriteFileBytes(target + L"Temp001", "");
  std::filesystem::create_directory(ToUtf8(target + L"Temp002"));
  EXPECT_EQ(TemporaryNameFor(target), target + L"Temp003") << "a folder takes a name too";
}

TEST(TemporarySave, AReadOnlyTargetIsNeverReplaced) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const std::wstring target = folder.Path(L"take.wav");
  const std::wstring temporary = target + L"Temp001";
  EXPECT_EQ(CheckSaveTarget(target), kFileOk) << "nothing there";
  WriteFileBytes(target, "old");
  WriteFileBytes(temporary, "new");
  const fs::path targetPath(ToUtf8(target));
  fs::permissions(targetPath, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const FileStatus checked = CheckSaveTarget(target);
  const FileStatus replaced = ReplaceWithTemporary(temporary, target);
  fs::permissions(targetPath, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(checked, kFileMarkedReadOnly);
  EXPECT_EQ(replaced, kFileMarkedReadOnly);
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(ReplaceWithTemporary(temporary, target), kFileOk);
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_FALSE(FileExists(temporary));
}

}  // namespace
