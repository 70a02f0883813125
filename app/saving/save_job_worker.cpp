#include "app/saving/save_job_worker.h"

#include "app/saving/save_job.h"
#include "core/progress_task.h"
#include "core/project_lock.h"
#include "core/threads/callback_thread.h"

namespace {

struct SaveWork {
  SaveJob* job = nullptr;
  FileStatus status = kFileOk;
};

FileStatus WriteHere(SaveJob& job) {
  ProgressTask task(L"Saving File");
  return job.WriteAll(task);
}

void WriteOnWorker(void* user, Thread&) {
  auto* work = static_cast<SaveWork*>(user);
  work->status = WriteHere(*work->job);
}

}  // namespace

FileStatus RunSaveJobOnWorker(SaveJob& job) {
  if (ProjectLock::Global().HeldByCurrentThread()) return WriteHere(job);
  SaveWork work{&job};
  CallbackThread worker(&WriteOnWorker, &work);
  if (!worker.Start()) return WriteHere(job);
  worker.Stop();  // the body ends by itself; this waits for it
  return work.status;
}
