/*
 * Holds the open projects as owning raw pointers and, apart from them, one atomic pointer through
 * which the application finds its registered list. Add, Close and CloseAll change the list and
 * then emit Changed. Closing goes through DeleteTree, which deletes a project's children before
 * the project itself.
 */
#include "model/project/open_project_list.h"

#include <algorithm>
#include <atomic>

#include "core/files/path_identity.h"
#include "model/project/project.h"

namespace {
std::atomic<OpenProjectList*> currentList{nullptr};
}  // namespace

OpenProjectList* CurrentOpenProjectList() { return currentList.load(std::memory_order_acquire); }
void SetCurrentOpenProjectList(OpenProjectList* list) { currentList.store(list, std::memory_order_release); }

OpenProjectList::~OpenProjectList() {
  OpenProjectList* self = this;
  // A different list registered meanwhile stays registered, since the exchange succeeds only while
  // the pointer still names this one.
  currentList.compare_exchange_strong(self, nullptr);
  CloseAll();
}

void OpenProjectList::Add(LockToken& token, Project* project) {
  if (project == nullptr) return;
  projects_.push_back(project);
  Changed.Emit();
}

Project* OpenProjectList::FindByFilePath(std::wstring_view path) const {
  for (Project* p : projects_)
    if (IsSamePath(p->GetFilePath(), path)) return p;
  return nullptr;
}

void OpenProjectList::DeleteTree(LockToken& token, Project* project) {
  while (DatabaseObject* child = project->GetFirstChild()) child->Delete(token);
  project->Delete(token);
}

void OpenProjectList::Close(LockToken& token, Project* project) {
  const auto found = std::find(projects_.begin(), projects_.end(), project);
  if (found == projects_.end()) return;
  // Taken out first, so that a lookup during the deletion cannot find the dying project.
  projects_.erase(found);
  DeleteTree(token, project);
  Changed.Emit();
}

void OpenProjectList::CloseAll() {
  if (projects_.empty()) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  for (Project* p : projects_) DeleteTree(token, p);
  projects_.clear();
  Changed.Emit();
}
