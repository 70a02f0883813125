#include "app/saving/save_job.h"

#include <algorithm>

#include "core/files/path_utils.h"
#include "core/progress_task.h"
#include "engine/kernels/sample_format.h"
#include "model/objects/database_object.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/project_save.h"

namespace {

// The bytes of sample data a sound's write puts into its file: every
// frame (or the selected ones, all when none are selected) of every
// channel present.
std::uint64_t WeightOf(const DatabaseObject& object, bool selectionOnly) {
  if (object.GetType() != ObjectType::Sound) return 0;
  const auto& sound = static_cast<const Sound&>(object);
  std::int64_t frames = sound.GetLength();
  if (selectionOnly && sound.GetSelectionEnd() > sound.GetSelectionStart())
    frames = std::min(sound.GetSelectionEnd(), frames) - std::max<std::int64_t>(sound.GetSelectionStart(), 0);
  if (frames <= 0) return 0;
  return static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(sound.GetChannelCount()) *
         static_cast<std::uint64_t>(BytesPerSample(sound.GetSampleFormat()));
}

}  // namespace

void SaveJob::AddItem(LockToken& token, DatabaseObject& object, const std::wstring& path) {
  Add(token, object, path, object.GetType() == ObjectType::Sound ? Kind::Sound : Kind::Project, false);
}

void SaveJob::AddExportItem(LockToken& token, DatabaseObject& sound, bool selectionOnly, const std::wstring& path) {
  Add(token, sound, path, Kind::Export, selectionOnly);
}

void SaveJob::Add(LockToken& token, DatabaseObject& object, const std::wstring& path, Kind kind, bool selectionOnly) {
  auto item = std::make_unique<Item>();
  item->object.SetTarget(token, &object);
  item->path = path;
  item->kind = kind;
  item->selectionOnly = selectionOnly;
  item->weight = WeightOf(object, selectionOnly);
  totalWeight_ += item->weight;
  items_.push_back(std::move(item));
}

FileStatus SaveJob::Write(Item& item) {
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  auto* object = static_cast<DatabaseObject*>(item.object.Get());
  if (object == nullptr) return kFileOk;  // closed or deleted meanwhile
  SoundWriteOptions options;
  options.progress = &item.progress;
  options.cancel = &cancelled_;
  switch (item.kind) {
    case Kind::Sound:
      // The sound's own file, so that the save clears its edited mark.
      return static_cast<Sound*>(object)->SaveFile(shared, std::wstring(), options);
    case Kind::Export:
      options.selectionOnly = item.selectionOnly;
      return static_cast<Sound*>(object)->SaveFile(shared, item.path, options);
    case Kind::Project:
      break;
  }
  // The marks are cleared only when no edit came after the content was
  // taken: the edits of the GUI thread go on while the worker writes.
  return WriteProjectFileSafely(item.path, shared, *object, &keptTemporary_, SavedMarks::ClearIfUnchanged);
}

void SaveJob::ResetProgress() noexcept {
  done_.store(0, std::memory_order_release);
  cancelled_.store(0, std::memory_order_release);
  for (const auto& item : items_) item->progress.store(0.0f, std::memory_order_release);
}

bool SaveJob::WriteAndCount(Item& item, FileStatus& status) {
  status = Write(item);
  if (!Succeeded(status)) {
    failedPath_ = item.path;
    return false;
  }
  item.progress.store(1.0f, std::memory_order_release);
  done_.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

FileStatus SaveJob::WriteAll(ProgressTask& task) {
  const double count = static_cast<double>(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (Cancelled()) return kFileCancelled;
    Item& item = *items_[i];
    task.SetText(GetFileNamePart(item.path));
    task.SetProgress(static_cast<double>(i) / count);
    FileStatus status = kFileOk;
    if (!WriteAndCount(item, status)) return status;
  }
  task.SetProgress(1.0);
  return kFileOk;
}

FileStatus SaveJob::WriteItems(const std::atomic<bool>* stop) {
  for (const auto& item : items_) {
    if (Cancelled() || (stop != nullptr && stop->load(std::memory_order_acquire))) return kFileCancelled;
    FileStatus status = kFileOk;
    if (!WriteAndCount(*item, status)) return status;
  }
  return kFileOk;
}

FileStatus RunSaveJob(const SaveJobRunner& runner, SaveJob& job) {
  if (runner) return runner(job);
  ProgressTask task(L"Saving File");
  return job.WriteAll(task);
}
