// Saving a project through a temporary file: a failure of any write, the
// flush or the close leaves the old file as it was and no temporary file
// behind; a failed replace leaves the old file and keeps the new content in
// the temporary file; a success replaces the old file in one step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/platform/native_file.h"
#include "model/objects/folder.h"
#include "storage/projectfile/project_save.h"
#include "tests/storage/projectfile/project_image.h"

using namespace tarvik_test;

namespace {

// The call that fails and after how many successful calls of its kind.
enum class Failing { Nothing, Write, ShortWrite, Flush, Close, Replace, Remove };
Failing failing = Failing::Nothing;
int callsBeforeFailure = 0;

bool FailNow(Failing kind) {
  if (failing != kind) return false;
  return callsBeforeFailure-- <= 0;
}

FileError FailingWrite(NativeFile file, const void* data, std::uint32_t size, std::uint32_t* done) {
  if (FailNow(Failing::Write)) {
    *done = 0;
    return FileError::DiskFull;
  }
  if (size > 1 && FailNow(Failing::ShortWrite)) return DefaultFileSystemCalls().write(file, data, size / 2, done);
  return DefaultFileSystemCalls().write(file, data, size, done);
}
FileError FailingFlush(NativeFile file) {
  return FailNow(Failing::Flush) ? FileError::DeviceRemoved : DefaultFileSystemCalls().flush(file);
}
FileError FailingClose(NativeFile file) {
  const FileError error = DefaultFileSystemCalls().close(file);
  return FailNow(Failing::Close) ? FileError::NetworkLost : error;
}
FileError FailingReplace(const std::wstring& from, const std::wstring& to) {
  return FailNow(Failing::Replace) ? FileError::AccessDenied : DefaultFileSystemCalls().replace(from, to);
}

// The names the save created, in order; a save never deletes its target.
std::vector<std::wstring> safeSaveCreatedNames;
std::vector<std::wstring> safeSaveRemovedNames;
FileError SafeSaveRecordingOpen(const std::wstring& path, const FileOpenRequest& request, NativeFile* file) {
  if (request.disposition != FileDisposition::OpenExisting) safeSaveCreatedNames.push_back(path);
  return DefaultFileSystemCalls().open(path, request, file);
}
FileError SafeSaveRecordingRemove(const std::wstring& path) {
  safeSaveRemovedNames.push_back(path);
  return DefaultFileSystemCalls().remove(path);
}

NativeFileCalls SafeSaveInjectedCalls() {
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.open = SafeSaveRecordingOpen;
  calls.remove = SafeSaveRecordingRemove;
  calls.write = FailingWrite;
  calls.flush = FailingFlush;
  calls.close = FailingClose;
  calls.replace = FailingReplace;
  return calls;
}

class ProjectSaveTest : public ProjectFileTest {
 protected:
  Owned<Folder> MakeTree(const wchar_t* name) {
    Owned<Folder> top(new Folder);
    top->SetName(token, name);
    for (int i = 0; i < 300; ++i) {
      auto* child = new Folder;
      child->AttachChild(token, *top, nullptr);
      child->SetName(token, std::wstring(40, L'a' + wchar_t(i % 26)));
    }
    return top;
  }
  int FilesInFolder() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(ToUtf8(folder_.Path(L""))))
      ++count;
    return count;
  }
};

TEST_F(ProjectSaveTest, AnyFailureLeavesTheOldFile) {
  Owned<Folder> old = MakeTree(L"Old");
  ASSERT_EQ(WriteProjectFileSafely(FilePath(), token, *old), kFileOk);
  const std::string oldBytes = ReadFileBytes(FilePath());
  Owned<Folder> changed = MakeTree(L"Changed");

  struct Case {
    const char* what;
    Failing call;
    int after;
    FileStatus status;
  };
  const Case cases[] = {
      {"first write", Failing::Write, 0, kFileDiskFull},
      {"short first write", Failing::ShortWrite, 0, kFileFailed},
      {"flush", Failing::Flush, 0, kFileDeviceRemoved},
      {"close", Failing::Close, 0, kFileNetworkLost},
      {"replace", Failing::Replace, 0, kFileInaccessible},
  };
  const NativeFileCalls calls = SafeSaveInjectedCalls();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failing = c.call;
    callsBeforeFailure = c.after;
    FileStatus status = kFileOk;
    std::wstring kept;
    {
      ScopedFileSystemCalls injected(calls);
      status = WriteProjectFileSafely(FilePath(), token, *changed, &kept);
    }
    failing = Failing::Nothing;
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ReadFileBytes(FilePath()), oldBytes);
    if (c.call == Failing::Replace) {
      // The new content survives beside the old file, under the name reported.
      EXPECT_EQ(kept, FilePath() + L"Temp001");
      EXPECT_EQ(FilesInFolder(), 2);
      ASSERT_EQ(ReadFile(kept), kFileOk);
      EXPECT_EQ(root_->GetName(), L"Changed");
      std::filesystem::remove(ToUtf8(kept));
    } else {
      EXPECT_EQ(kept, L"");
      EXPECT_EQ(FilesInFolder(), 1);
    }
  }

  ASSERT_EQ(WriteProjectFileSafely(FilePath(), token, *changed), kFileOk);
  EXPECT_EQ(FilesInFolder(), 1);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
  EXPECT_EQ(root_->GetName(), L"Changed");
}

TEST_F(ProjectSaveTest, AFullDiskAtEveryWriteLeavesTheOldFile) {
  Owned<Folder> old = MakeTree(L"Old");
  ASSERT_EQ(WriteProjectFileSafely(FilePath(), token, *old), kFileOk);
  const std::string oldBytes = ReadFileBytes(FilePath());
  Owned<Folder> changed = MakeTree(L"Changed");
  const NativeFileCalls calls = SafeSaveInjectedCalls();
  // Each round fails one write later, until there is no write left to fail.
  for (const Failing kind : {Failing::Write, Failing::ShortWrite}) {
    int round = 0;
    for (;; ++round) {
      SCOPED_TRACE(round);
      failing = kind;
      callsBeforeFailure = round;
      FileStatus status = kFileOk;
      {
        ScopedFileSystemCalls injected(calls);
        status = WriteProjectFileSafely(FilePath(), token, *changed);
      }
      const bool failed = callsBeforeFailure < 0;
      failing = Failing::Nothing;
      if (!failed) {
        ASSERT_EQ(status, kFileOk);
        break;
      }
      ASSERT_EQ(status, kind == Failing::Write ? kFileDiskFull : kFileFailed);
      ASSERT_EQ(ReadFileBytes(FilePath()), oldBytes);
      ASSERT_EQ(FilesInFolder(), 1);
    }
    EXPECT_GT(round, 2);  // the file is written in several pieces
    ASSERT_EQ(WriteProjectFileSafely(FilePath(), token, *old), kFileOk);
  }
}

TEST_F(ProjectSaveTest, OverAnExistingFileTheFirstFreeTemporaryNameReplacesIt) {
  Owned<Folder> old = MakeTree(L"Old");
  const std::wstring song = folder_.Path(L"Song.tvk");
  ASSERT_EQ(WriteProjectFileSafely(song, token, *old), kFileOk);
  EXPECT_FALSE(old->IsActive());  // a direct write marks nothing
  WriteFileBytes(song + L"Temp001", "left by an earlier failure");
  WriteFileBytes(song + L"Temp002", "left by an earlier failure");

  Owned<Folder> changed = MakeTree(L"Changed");
  safeSaveCreatedNames.clear();
  safeSaveRemovedNames.clear();
  {
    ScopedFileSystemCalls injected(SafeSaveInjectedCalls());
    ASSERT_EQ(WriteProjectFileSafely(song, token, *changed), kFileOk);
  }
  EXPECT_EQ(safeSaveCreatedNames, std::vector<std::wstring>{song + L"Temp003"});
  EXPECT_EQ(safeSaveRemovedNames, std::vector<std::wstring>{});  // replaced in one step, never deleted first
  EXPECT_TRUE(changed->IsActive());
  EXPECT_EQ(ReadFileBytes(song + L"Temp001"), "left by an earlier failure");
  EXPECT_EQ(ReadFileBytes(song + L"Temp002"), "left by an earlier failure");
  EXPECT_FALSE(std::filesystem::exists(ToUtf8(song + L"Temp003")));
  ASSERT_EQ(ReadFile(song), kFileOk);
  EXPECT_EQ(root_->GetName(), L"Changed");
}

TEST_F(ProjectSaveTest, NothingIsWrittenWithoutAPathOrAFreeName) {
  Owned<Folder> tree = MakeTree(L"New");
  EXPECT_EQ(WriteProjectFileSafely(L"", token, *tree), kFileFailed);
  const std::wstring song = folder_.Path(L"Song.tvk");
  WriteFileBytes(song, "old");
  for (int n = 1; n <= 999; ++n) WriteFileBytes(song + fmt::format(L"Temp{:03d}", n), "");
  EXPECT_EQ(WriteProjectFileSafely(song, token, *tree), kFileFailed);
  EXPECT_EQ(ReadFileBytes(song), "old");
  EXPECT_EQ(FilesInFolder(), 1000);
}

// A relative target is the file of that name in the current folder, and it
// is saved over as safely as any other.
TEST_F(ProjectSaveTest, ARelativeTargetIsMadeAbsoluteFirst) {
  Owned<Folder> old = MakeTree(L"Old");
  const std::wstring song = folder_.Path(L"Song.tvk");
  ASSERT_EQ(WriteProjectFileSafely(song, token, *old), kFileOk);
  const std::string oldBytes = ReadFileBytes(song);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(ToUtf8(folder_.Path(L"")));

  Owned<Folder> changed = MakeTree(L"Changed");
  failing = Failing::Write;
  callsBeforeFailure = 1;
  FileStatus status = kFileOk;
  {
    ScopedFileSystemCalls injected(SafeSaveInjectedCalls());
    status = WriteProjectFileSafely(L"Song.tvk", token, *changed);
  }
  failing = Failing::Nothing;
  const std::string afterFailure = ReadFileBytes(song);
  const FileStatus saved = WriteProjectFileSafely(L"Song.tvk", token, *changed);
  std::filesystem::current_path(before);

  EXPECT_EQ(status, kFileDiskFull);
  EXPECT_EQ(afterFailure, oldBytes);
  EXPECT_EQ(saved, kFileOk);
  EXPECT_EQ(FilesInFolder(), 1);
  ASSERT_EQ(ReadFile(song), kFileOk);
  EXPECT_EQ(root_->GetName(), L"Changed");
}

TEST_F(ProjectSaveTest, FirstSaveOfANewFileThatFailsLeavesNothing) {
  Owned<Folder> tree = MakeTree(L"New");
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.write = FailingWrite;
  failing = Failing::Write;
  callsBeforeFailure = 2;
  FileStatus status = kFileOk;
  {
    ScopedFileSystemCalls injected(calls);
    status = WriteProjectFileSafely(FilePath(), token, *tree);
  }
  failing = Failing::Nothing;
  EXPECT_EQ(status, kFileDiskFull);
  EXPECT_EQ(FilesInFolder(), 0);
}

}  // namespace
