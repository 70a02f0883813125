#pragma once
// The application's list of open projects, in opening order. The list owns
// them: closing a project deletes it with its whole tree.

#include <string_view>
#include <vector>

#include "core/project_lock.h"
#include "core/signals/signal.h"

class Project;

class OpenProjectList {
 public:
  OpenProjectList() = default;
  // Unregisters the list when it is the current one and closes every project.
  ~OpenProjectList();
  OpenProjectList(const OpenProjectList&) = delete;
  OpenProjectList& operator=(const OpenProjectList&) = delete;

  // Takes ownership of the project.
  void Add(LockToken& token, Project* project);
  // The first project whose file path names the same file as path (the
  // paths' normal forms compared regardless of case); an empty path finds
  // the first project never saved. Null when none is.
  Project* FindByFilePath(std::wstring_view path) const;
  // Deletes the project with its tree; nothing when it is not in the list.
  void Close(LockToken& token, Project* project);
  // Closes every project under its own exclusive hold of the project lock.
  void CloseAll();

  const std::vector<Project*>& Projects() const noexcept { return projects_; }
  std::size_t Count() const noexcept { return projects_.size(); }

  Signal Changed;

 private:
  static void DeleteTree(LockToken& token, Project* project);

  std::vector<Project*> projects_;
};

// The list the application registered; null when there is none.
OpenProjectList* CurrentOpenProjectList();
void SetCurrentOpenProjectList(OpenProjectList* list);
