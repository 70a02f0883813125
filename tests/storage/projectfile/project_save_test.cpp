// Saving a project through a temporary file: a failure of any write, the
// flush, the close or the replace leaves the old file as it was and no
// temporary file behind; a success replaces the old file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/platform/native_file.h"
#include "model/objects/folder.h"
#include "storage/projectfile/project_save.h"
#include "tests/storage/projectfile/project_image.h"

using namespace tarvik_test;

namespace {

// The call that fails and after how many successful calls of its kind.
enum class Failing { Nothing, Write, Flush, Close, Replace };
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
  ASSERT_EQ(SaveProjectFile(token, *old, FilePath()), kFileOk);
  const std::string oldBytes = ReadFileBytes(FilePath());
  Owned<Folder> changed = MakeTree(L"Changed");

  struct Case {
    const char* what;
    Failing call;
    int after;
  };
  const Case cases[] = {
      {"first write", Failing::Write, 0},   {"a later write", Failing::Write, 3},
      {"flush", Failing::Flush, 0},         {"close", Failing::Close, 0},
      {"replace", Failing::Replace, 0},
  };
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.write = FailingWrite;
  calls.flush = FailingFlush;
  calls.close = FailingClose;
  calls.replace = FailingReplace;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failing = c.call;
    callsBeforeFailure = c.after;
    FileStatus status = kFileOk;
    {
      ScopedFileSystemCalls injected(calls);
      status = SaveProjectFile(token, *changed, FilePath());
    }
    failing = Failing::Nothing;
    EXPECT_LT(status, 0);
    EXPECT_EQ(ReadFileBytes(FilePath()), oldBytes);
    EXPECT_EQ(FilesInFolder(), 1);
  }

  ASSERT_EQ(SaveProjectFile(token, *changed, FilePath()), kFileOk);
  EXPECT_EQ(FilesInFolder(), 1);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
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
    status = SaveProjectFile(token, *tree, FilePath());
  }
  failing = Failing::Nothing;
  EXPECT_EQ(status, kFileDiskFull);
  EXPECT_EQ(FilesInFolder(), 0);
}

}  // namespace
