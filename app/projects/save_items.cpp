#include "app/projects/save_items.h"

#include "core/files/path_utils.h"
#include "dialogs/progress_task.h"
#include "model/objects/database_object.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/project_save.h"

void SaveItemList::AddSound(LockToken& token, DatabaseObject& sound, const std::wstring& path) {
  Add(token, sound, path, false);
}

void SaveItemList::AddProject(LockToken& token, DatabaseObject& project, const std::wstring& path) {
  Add(token, project, path, true);
}

void SaveItemList::Add(LockToken& token, DatabaseObject& object, const std::wstring& path, bool project) {
  auto item = std::make_unique<Item>();
  item->object.SetTarget(token, &object);
  item->path = path;
  item->project = project;
  items_.push_back(std::move(item));
}

FileStatus SaveItemList::Write(Item& item) {
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  auto* object = static_cast<DatabaseObject*>(item.object.Get());
  if (object == nullptr) return kFileOk;  // closed or deleted meanwhile
  // The sound's own file, so that the save clears its edited mark.
  if (!item.project) return static_cast<Sound*>(object)->SaveFile(shared, std::wstring(), {}, &keptTemporary_);
  const FileStatus status = WriteProjectFileSafely(item.path, shared, *object, &keptTemporary_);
  if (Succeeded(status)) {
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    object->MarkModified(exclusive, false);
  }
  return status;
}

FileStatus SaveItemList::WriteAll(ProgressTask& task) {
  const double count = static_cast<double>(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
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
