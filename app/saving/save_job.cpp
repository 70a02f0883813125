#include "app/saving/save_job.h"

#include "core/files/path_utils.h"
#include "core/progress_task.h"
#include "model/objects/database_object.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/project_save.h"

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
  items_.push_back(std::move(item));
}

FileStatus SaveJob::Write(Item& item) {
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  auto* object = static_cast<DatabaseObject*>(item.object.Get());
  if (object == nullptr) return kFileOk;  // closed or deleted meanwhile
  switch (item.kind) {
    case Kind::Sound:
      // The sound's own file, so that the save clears its edited mark.
      return static_cast<Sound*>(object)->SaveFile(shared, std::wstring(), {}, &keptTemporary_);
    case Kind::Export: {
      SoundWriteOptions options;
      options.selectionOnly = item.selectionOnly;
      return static_cast<Sound*>(object)->SaveFile(shared, item.path, options, &keptTemporary_);
    }
    case Kind::Project:
      break;
  }
  // The marks are cleared only when no edit came after the content was
  // taken: the edits of the GUI thread go on while the worker writes.
  return WriteProjectFileSafely(item.path, shared, *object, &keptTemporary_, SavedMarks::ClearIfUnchanged);
}

FileStatus SaveJob::WriteAll(ProgressTask& task) {
  const double count = static_cast<double>(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (cancelled_.load(std::memory_order_acquire)) return kFileCancelled;
    Item& item = *items_[i];
    task.SetText(GetFileNamePart(item.path));
    task.SetProgress(static_cast<double>(i) / count);
    const FileStatus status = Write(item);
    if (!Succeeded(status)) {
      failedPath_ = item.path;
      return status;
    }
  }
  task.SetProgress(1.0);
  return kFileOk;
}

FileStatus RunSaveJob(const SaveJobRunner& runner, SaveJob& job) {
  if (runner) return runner(job);
  ProgressTask task(L"Saving File");
  return job.WriteAll(task);
}
