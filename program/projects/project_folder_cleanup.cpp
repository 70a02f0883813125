/*
 * Removes files a project no longer needs, in two steps. CollectWork decides under the project
 * lock what may go and copies the paths; TidyProjectFolder then does the disk work without the
 * lock.
 */
#include "program/projects/project_folder_cleanup.h"

#include <string>
#include <vector>

#include "core/files/path_identity.h"
#include "core/files/path_utils.h"
#include "core/files/temporary_save.h"
#include "core/platform/native_file.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"

namespace {

struct FolderWork {
  // Sound files of the project, whose left-over temporaries go.
  std::vector<std::wstring> soundFiles;
  // Files of gone takes that no sound of the project uses.
  std::vector<std::wstring> unused;
};

bool UsedBySound(const std::vector<std::wstring>& soundFiles, const std::wstring& path) {
  for (const std::wstring& used : soundFiles)
    if (IsSamePath(used, path)) return true;
  return false;
}

// Takes the exclusive lock because it also changes the project's record of recorded files. A
// reference that is empty or not to a project gives empty lists, so nothing is removed.
FolderWork CollectWork(const ObjectRef& ref) {
  FolderWork work;
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  auto* object = dynamic_cast<DatabaseObject*>(ref.Get());
  if (object == nullptr || object->GetType() != ObjectType::Project) return work;
  auto* project = static_cast<Project*>(object);
  for (DatabaseObject* o = project->FindFirstSound(); o != nullptr; o = o->FindNextSameType(project))
    if (const std::wstring& path = static_cast<Sound*>(o)->GetFilePath(); IsAbsolutePath(path))
      work.soundFiles.push_back(path);
  for (const std::wstring& path : project->Recorded().FilesOfGoneSounds()) {
    // A sound of the project that took over the path (a copy) keeps it.
    if (UsedBySound(work.soundFiles, path)) continue;
    // Forgotten before the folder test: a recorded file outside the project folder leaves the
    // record but stays on disk, while one inside it is also listed for removal.
    project->Recorded().Forget(path);
    if (IsInsideFolder(project->GetFolderPath(), path)) work.unused.push_back(path);
  }
  return work;
}

}  // namespace

void TidyProjectFolder(const ObjectRef& project) {
  const FolderWork work = CollectWork(project);
  for (const std::wstring& path : work.soundFiles) RemoveLeftoverTemporaries(path);
  for (const std::wstring& path : work.unused) {
    // The result is not looked at, so a file that cannot be removed does not hold up the others.
    FileSystemCalls().remove(path);
    RemoveLeftoverTemporaries(path);
  }
}
