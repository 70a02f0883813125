// A save's writes on the worker the program runs them on: the order, the
// modified marks (kept for an edit made while writing), the caller that
// holds the lock, and what ends a job.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/saving/save_job.h"
#include "app/saving/save_job_worker.h"
#include "core/files/path_utils.h"
#include "core/platform/native_file.h"
#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"
#include "model/project/project.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// An edit made by the GUI thread while the worker is between writing the
// file and putting it in place: the worker's own upgrade to the exclusive
// hold lets such an edit in. Here the edit is made on the worker at that
// very moment, inside the replace call.
Project* editedWhileSaving = nullptr;
FileError ReplaceAfterAnEdit(const std::wstring& from, const std::wstring& to) {
  if (editedWhileSaving != nullptr) {
    ProjectLockGuard edit(ProjectLockGuard::Mode::Exclusive);
    editedWhileSaving->SetName(edit, L"Renamed while saving");
  }
  return DefaultFileSystemCalls().replace(from, to);
}

// Where the modified marks of a project were cleared.
struct WriterThread {
  explicit WriterThread(Signal& modified) {
    listener.SetPriority(Signal::kImmediate);
    listener.ConnectTo(modified);
  }
  static void Record(void* self) { static_cast<WriterThread*>(self)->id = std::this_thread::get_id(); }
  std::thread::id id;
  SignalCallback listener{this, &Record};
};

class SaveJobTest : public ModelTest {
 protected:
  ~SaveJobTest() override { SignalQueue::DeliverPending(); }

  Project& AddProject(const wchar_t* file) {
    projects_.push_back(std::make_unique<Project>());
    Project& project = *projects_.back();
    project.SetFilePath(token, JoinPath(folder_.Path(L""), file));
    project.MarkModified(token, true);
    return project;
  }
  FileStatus RunWithoutTheLock(SaveJob& job) {
    token.Release();
    const FileStatus status = RunSaveJobOnWorker(job);
    token.AcquireExclusive();
    return status;
  }

  TempFolder folder_;
  std::vector<std::unique_ptr<Project>> projects_;
};

TEST_F(SaveJobTest, TheWorkerWritesEveryItemAndClearsTheMarksOnItsOwnThread) {
  Project& first = AddProject(L"First.tvk");
  Project& second = AddProject(L"Second.tvk");
  WriterThread writer(second.ModifiedChanged);
  SaveJob job;
  job.AddItem(token, first, first.GetFilePath());
  job.AddItem(token, second, second.GetFilePath());
  EXPECT_EQ(RunWithoutTheLock(job), kFileOk);
  EXPECT_TRUE(FileExists(first.GetFilePath()));
  EXPECT_TRUE(FileExists(second.GetFilePath()));
  EXPECT_FALSE(first.IsModified());
  EXPECT_FALSE(second.IsModified());
  EXPECT_NE(writer.id, std::thread::id());
  EXPECT_NE(writer.id, std::this_thread::get_id());
}

TEST_F(SaveJobTest, AnEditMadeWhileTheFileIsWrittenIsNotMarkedAsSaved) {
  Project& project = AddProject(L"Edited.tvk");
  SaveJob first;
  first.AddItem(token, project, project.GetFilePath());
  ASSERT_EQ(RunWithoutTheLock(first), kFileOk);
  project.SetName(token, L"Before");
  SaveJob job;
  job.AddItem(token, project, project.GetFilePath());
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.replace = &ReplaceAfterAnEdit;
  editedWhileSaving = &project;
  FileStatus status = kFileOk;
  {
    ScopedFileSystemCalls injected(calls);
    status = RunWithoutTheLock(job);
  }
  editedWhileSaving = nullptr;
  EXPECT_EQ(status, kFileOk);
  EXPECT_TRUE(FileExists(project.GetFilePath()));
  EXPECT_EQ(project.GetName(), L"Renamed while saving");
  EXPECT_TRUE(project.IsModified()) << "the rename is not in the file";
}

TEST_F(SaveJobTest, ACallerThatHoldsTheLockHasItsJobWrittenOnItsOwnThread) {
  Project& project = AddProject(L"Held.tvk");
  WriterThread writer(project.ModifiedChanged);
  SaveJob job;
  job.AddItem(token, project, project.GetFilePath());
  EXPECT_EQ(RunSaveJobOnWorker(job), kFileOk);  // the test holds the lock
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(writer.id, std::this_thread::get_id());
}

TEST_F(SaveJobTest, AFailureOrACancelEndsTheJobAndAGoneObjectIsSkipped) {
  enum class Case { Failure, Cancel, Gone };
  struct Expected {
    Case what;
    FileStatus status;
    bool laterWritten;
  };
  const Expected cases[] = {
      {Case::Failure, kFileFailed, false},  // whichever failure the missing folder gives
      {Case::Cancel, kFileCancelled, false},
      {Case::Gone, kFileOk, true},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.what));
    auto& early = *new Project();
    early.MarkModified(token, true);
    const std::wstring earlyPath =
        c.what == Case::Failure ? JoinPath(folder_.Path(L"missing"), L"Early.tvk") : folder_.Path(L"Early.tvk");
    const std::wstring name = L"Later" + std::to_wstring(static_cast<int>(c.what)) + L".tvk";
    Project& later = AddProject(name.c_str());
    SaveJob job;
    job.AddItem(token, early, earlyPath);
    job.AddItem(token, later, later.GetFilePath());
    if (c.what == Case::Cancel) job.Cancel();
    if (c.what == Case::Gone) early.Delete(token);
    const FileStatus status = RunWithoutTheLock(job);
    if (c.what == Case::Failure)
      EXPECT_TRUE(!Succeeded(status) && status != kFileCancelled) << status;
    else
      EXPECT_EQ(status, c.status);
    EXPECT_EQ(FileExists(later.GetFilePath()), c.laterWritten);
    EXPECT_EQ(later.IsModified(), !c.laterWritten);
    EXPECT_EQ(job.FailedPath(), c.what == Case::Failure ? earlyPath : std::wstring());
    if (c.what != Case::Gone) {
      EXPECT_FALSE(FileExists(earlyPath));
      early.Delete(token);
    }
  }
}

}  // namespace
