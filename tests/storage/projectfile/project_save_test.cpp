// Saving a project through a temporary file, the first save as any other:
// a failure of any write, the flush or the close leaves the old file as it
// was and no temporary file behind; a failed replace leaves the old file
// and keeps the new content in the temporary file; a success replaces the
// old file in one step. What interrupted saves left is removed first, a
// read-only target is refused, the statuses name what went wrong, and the
// modified marks are cleared only when no edit came while the file was
// written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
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
bool diskFilled = false;

bool FailNow(Failing kind) {
  if (failing != kind) return false;
  return callsBeforeFailure-- <= 0;
}

void EndFailures() {
  failing = Failing::Nothing;
  diskFilled = false;
}

// Write: the disk reports itself full. ShortWrite: a disk that fills up
// without saying so, the failing write puts down half of its bytes and
// every later one nothing.
FileError FailingWrite(NativeFile file, const void* data, std::uint32_t size, std::uint32_t* done) {
  if (FailNow(Failing::Write)) {
    *done = 0;
    return FileError::DiskFull;
  }
  if (diskFilled) {
    *done = 0;
    return FileError::None;
  }
  if (size > 1 && FailNow(Failing::ShortWrite)) {
    diskFilled = true;
    return DefaultFileSystemCalls().write(file, data, size / 2, done);
  }
  return DefaultFileSystemCalls().write(file, data, size, done);
}
FileError FailingFlush(NativeFile file) {
  return FailNow(Failing::Flush) ? FileError::DeviceRemoved : DefaultFileSystemCalls().flush(file);
}
FileError FailingClose(NativeFile file) {
  const FileError error = DefaultFileSystemCalls().close(file);
  return FailNow(Failing::Close) ? FileError::NetworkLost : error;
}
// An edit that lands after the content was taken, before the file is in
// place: another thread's exclusive hold, as the save's upgrade lets one in.
DatabaseObject* editedDuringReplace = nullptr;
FileError FailingReplace(const std::wstring& from, const std::wstring& to) {
  if (editedDuringReplace != nullptr) {
    ProjectLockGuard edit(ProjectLockGuard::Mode::Exclusive);
    editedDuringReplace->SetName(edit, L"Edited meanwhile");
  }
  return FailNow(Failing::Replace) ? FileError::AccessDenied : DefaultFileSystemCalls().replace(from, to);
}

// The names the save created, in order; a save never deletes its target.
std::vector<std::wstring> safeSaveCreatedNames;
std::vector<std::wstring> safeSaveRemovedNames;
// Writes made while something was at the watched path.
std::wstring watchedTarget;
int writesWhileTargetExisted = 0;
FileError SafeSaveRecordingOpen(const std::wstring& path, const FileOpenRequest& request, NativeFile* file) {
  if (request.disposition != FileDisposition::OpenExisting) safeSaveCreatedNames.push_back(path);
  return DefaultFileSystemCalls().open(path, request, file);
}
FileError SafeSaveRecordingRemove(const std::wstring& path) {
  safeSaveRemovedNames.push_back(path);
  return FailNow(Failing::Remove) ? FileError::SharingViolation : DefaultFileSystemCalls().remove(path);
}
FileError WatchingWrite(NativeFile file, const void* data, std::uint32_t size, std::uint32_t* done) {
  if (!watchedTarget.empty() && FileExists(watchedTarget)) ++writesWhileTargetExisted;
  return FailingWrite(file, data, size, done);
}

NativeFileCalls SafeSaveInjectedCalls() {
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.open = SafeSaveRecordingOpen;
  calls.remove = SafeSaveRecordingRemove;
  calls.write = WatchingWrite;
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
      {"a disk that fills up at the first write without saying so", Failing::ShortWrite, 0, kFileDiskFull},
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
    EndFailures();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ReadFileBytes(FilePath()), oldBytes);
    if (c.call == Failing::Replace) {
      // The new content survives beside the old file, under the name reported.
      EXPECT_EQ(kept, FilePath() + L"Temp001");
      EXPECT_EQ(FilesInFolder(), 2);
      ASSERT_EQ(ReadFile(kept), kFileOk);
      EXPECT_EQ(root_->GetName(), L"Changed");
    } else {
      EXPECT_EQ(kept, L"");
      EXPECT_EQ(FilesInFolder(), 1);
    }
  }

  // The next save takes the kept temporary file away with it.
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
      EndFailures();
      if (!failed) {
        ASSERT_EQ(status, kFileOk);
        break;
      }
      ASSERT_EQ(status, kFileDiskFull);
      ASSERT_EQ(ReadFileBytes(FilePath()), oldBytes);
      ASSERT_EQ(FilesInFolder(), 1);
    }
    EXPECT_GT(round, 2);  // the file is written in several pieces
    ASSERT_EQ(WriteProjectFileSafely(FilePath(), token, *old), kFileOk);
  }
}

// The first save, too, writes a temporary file and moves it into place:
// the target never exists while content is written, so a crash during a
// first save leaves no file instead of a part of one.
TEST_F(ProjectSaveTest, EverySaveWritesATemporaryFileAndMovesItIntoPlace) {
  const std::wstring song = folder_.Path(L"Song.tvk");
  for (const wchar_t* name : {L"First", L"Second"}) {
    SCOPED_TRACE(ToUtf8(name));
    Owned<Folder> tree = MakeTree(name);
    safeSaveCreatedNames.clear();
    watchedTarget = song;
    writesWhileTargetExisted = 0;
    std::wstring kept;
    const bool first = !FileExists(song);
    {
      ScopedFileSystemCalls injected(SafeSaveInjectedCalls());
      ASSERT_EQ(WriteProjectFileSafely(song, token, *tree, &kept), kFileOk);
    }
    watchedTarget.clear();
    EXPECT_EQ(safeSaveCreatedNames, std::vector<std::wstring>{song + L"Temp001"});
    if (first) EXPECT_EQ(writesWhileTargetExisted, 0) << "a first save wrote into its target";
    EXPECT_TRUE(tree->IsActive());
    EXPECT_EQ(FilesInFolder(), 1);
    ASSERT_EQ(ReadFile(song), kFileOk);
    EXPECT_EQ(root_->GetName(), name);
  }
}

// What killed or failed saves of the target left is removed by its next
// save, and only that: files of other names stay.
TEST_F(ProjectSaveTest, LeftoversOfEarlierSavesAreRemovedAndTheTargetIsReplacedInOneStep) {
  Owned<Folder> old = MakeTree(L"Old");
  const std::wstring song = folder_.Path(L"Song.tvk");
  ASSERT_EQ(WriteProjectFileSafely(song, token, *old), kFileOk);
  const std::vector<std::wstring> leftovers = {L"Song.tvkTemp001", L"Song.tvkTemp002", L"song.TVKtemp999"};
  const std::vector<std::wstring> strangers = {L"Song.tvkTemp000", L"Song.tvkTemp1",   L"Song.tvkTemp0001",
                                               L"Song.tvkTempabc", L"Other.tvkTemp001", L"xSong.tvkTemp001",
                                               L"Song.tvk.bak"};
  for (const auto& name : leftovers) WriteFileBytes(folder_.Path(name), "left by an interrupted save");
  for (const auto& name : strangers) WriteFileBytes(folder_.Path(name), "not ours");
  std::filesystem::create_directory(ToUtf8(folder_.Path(L"Song.tvkTemp003")));

  Owned<Folder> changed = MakeTree(L"Changed");
  safeSaveCreatedNames.clear();
  safeSaveRemovedNames.clear();
  {
    ScopedFileSystemCalls injected(SafeSaveInjectedCalls());
    ASSERT_EQ(WriteProjectFileSafely(song, token, *changed), kFileOk);
  }
  std::vector<std::wstring> expectedRemoved;
  for (const auto& name : leftovers) expectedRemoved.push_back(folder_.Path(name));
  std::sort(safeSaveRemovedNames.begin(), safeSaveRemovedNames.end());
  std::sort(expectedRemoved.begin(), expectedRemoved.end());
  EXPECT_EQ(safeSaveRemovedNames, expectedRemoved) << "the target is replaced in one step, never deleted first";
  EXPECT_EQ(safeSaveCreatedNames, std::vector<std::wstring>{song + L"Temp001"});
  for (const auto& name : leftovers) EXPECT_FALSE(FileExists(folder_.Path(name))) << ToUtf8(name);
  for (const auto& name : strangers) EXPECT_EQ(ReadFileBytes(folder_.Path(name)), "not ours") << ToUtf8(name);
  EXPECT_TRUE(FileExists(folder_.Path(L"Song.tvkTemp003"))) << "a folder is not a leftover";
  ASSERT_EQ(ReadFile(song), kFileOk);
  EXPECT_EQ(root_->GetName(), L"Changed");
}

TEST_F(ProjectSaveTest, NothingIsWrittenWithoutAPathOrAFreeName) {
  Owned<Folder> tree = MakeTree(L"New");
  EXPECT_EQ(WriteProjectFileSafely(L"", token, *tree), kFileFailed);
  const std::wstring song = folder_.Path(L"Song.tvk");
  WriteFileBytes(song, "old");
  for (int n = 1; n <= 999; ++n) WriteFileBytes(song + fmt::format(L"Temp{:03d}", n), "");
  // Leftovers that cannot be removed take every name: the save refuses, with a text.
  failing = Failing::Remove;
  callsBeforeFailure = 0;
  FileStatus status = kFileOk;
  {
    ScopedFileSystemCalls injected(SafeSaveInjectedCalls());
    status = WriteProjectFileSafely(song, token, *tree);
  }
  EndFailures();
  EXPECT_EQ(status, kFileCannotWrite);
  EXPECT_EQ(ReadFileBytes(song), "old");
  EXPECT_EQ(FilesInFolder(), 1000);
  // Once they can go, the save goes through and takes them away.
  EXPECT_EQ(WriteProjectFileSafely(song, token, *tree), kFileOk);
  EXPECT_EQ(FilesInFolder(), 1);
}

// A read-only target is refused with its own status, and keeps its bytes
// and its attribute; a missing folder and a full disk say so too.
TEST_F(ProjectSaveTest, TheStatusNamesWhatStoodInTheWay) {
  namespace fs = std::filesystem;
  Owned<Folder> old = MakeTree(L"Old");
  const std::wstring song = folder_.Path(L"Song.tvk");
  ASSERT_EQ(WriteProjectFileSafely(song, token, *old), kFileOk);
  const std::string oldBytes = ReadFileBytes(song);
  const fs::path songPath(ToUtf8(song));
  fs::permissions(songPath, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Owned<Folder> changed = MakeTree(L"Changed");
  const FileStatus readOnly = WriteProjectFileSafely(song, token, *changed);
  const bool stillReadOnly = (fs::status(songPath).permissions() & fs::perms::owner_write) == fs::perms::none;
  fs::permissions(songPath, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(readOnly, kFileMarkedReadOnly);
  EXPECT_TRUE(stillReadOnly);
  EXPECT_EQ(ReadFileBytes(song), oldBytes);
  EXPECT_EQ(FilesInFolder(), 1);

  EXPECT_EQ(WriteProjectFileSafely(JoinPath(folder_.Path(L"missing"), L"Song.tvk"), token, *changed),
            kFileFolderNotFound);
  EXPECT_EQ(FilesInFolder(), 1);
}

// The marks are cleared only when nothing was edited between taking the
// content and putting the file in place; an edit made meanwhile is not in
// the file and keeps its marks.
TEST_F(ProjectSaveTest, TheModifiedMarksAreClearedOnlyWhenNoEditCameMeanwhile) {
  const struct {
    const char* what;
    SavedMarks marks;
    bool editMeanwhile;
    bool modifiedAfter;
  } cases[] = {
      {"cleared after an undisturbed save", SavedMarks::ClearIfUnchanged, false, false},
      {"kept after an edit during the save", SavedMarks::ClearIfUnchanged, true, true},
      {"kept when not asked", SavedMarks::Keep, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Owned<Folder> tree = MakeTree(L"Song");
    ASSERT_TRUE(tree->IsModified());
    editedDuringReplace = c.editMeanwhile ? tree.get() : nullptr;
    FileStatus status = kFileOk;
    {
      ScopedFileSystemCalls injected(SafeSaveInjectedCalls());
      status = WriteProjectFileSafely(FilePath(), token, *tree, nullptr, c.marks);
    }
    editedDuringReplace = nullptr;
    ASSERT_EQ(status, kFileOk);
    EXPECT_EQ(tree->IsModified(), c.modifiedAfter);
    ASSERT_EQ(ReadFile(FilePath()), kFileOk);
    EXPECT_EQ(root_->GetName(), L"Song") << "the file holds the content before the edit";
  }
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
  EndFailures();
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
  EndFailures();
  EXPECT_EQ(status, kFileDiskFull);
  EXPECT_EQ(FilesInFolder(), 0);
}

}  // namespace
