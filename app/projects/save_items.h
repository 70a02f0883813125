#pragma once
// The writes of one project save, in order: the edited sounds, then the
// project file. The list is made under the project lock on the GUI thread
// and written by the save task (a worker thread while the progress shows),
// each item under a shared hold of the lock; an item whose object went away
// in between is skipped. The first failure ends the writing.

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class DatabaseObject;
struct ProgressTask;

class SaveItemList {
 public:
  void AddSound(LockToken& token, DatabaseObject& sound, const std::wstring& path);
  void AddProject(LockToken& token, DatabaseObject& project, const std::wstring& path);

  bool Empty() const noexcept { return items_.empty(); }
  std::size_t Count() const noexcept { return items_.size(); }

  // Writes every item; a written project has its modified flags cleared.
  FileStatus WriteAll(ProgressTask& task);

  // After a failure: the failing item's path, and the temporary file that
  // holds its new content when only its replace failed.
  const std::wstring& FailedPath() const noexcept { return failedPath_; }
  const std::wstring& KeptTemporary() const noexcept { return keptTemporary_; }

 private:
  struct Item {
    ObjectRef object;
    std::wstring path;
    bool project = false;
  };
  void Add(LockToken& token, DatabaseObject& object, const std::wstring& path, bool project);
  FileStatus Write(Item& item);

  std::vector<std::unique_ptr<Item>> items_;
  std::wstring failedPath_;
  std::wstring keptTemporary_;
};
