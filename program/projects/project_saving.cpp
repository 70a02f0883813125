/*
 * Saves projects, projects under a new path, and project or track templates. The commands that ask
 * for a path share one course: read the title and suggestion under a shared lock, release it for
 * the dialog, then lock again and look the object up afresh through its ObjectRef, as it may have
 * gone meanwhile. Device states are stored just before the write so that the file holds the
 * current ones. A failed write is queued as a message and also returned, while a cancelled dialog
 * returns kFileCancelled without a message.
 */
#include "program/projects/project_saving.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <memory>
#include <vector>

#include "actions/tracks/track_template_file.h"
#include "program/application/message_queue.h"
#include "program/projects/file_failure_report.h"
#include "program/projects/project_folder_cleanup.h"
#include "app/saving/save_job.h"
#include "app/setup/recent_project_list.h"
#include "core/files/path_utils.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/instance_state_store.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"

namespace {

constexpr std::wstring_view kDefaultProjectName = L"Project";
constexpr std::wstring_view kProjectFileExtension = L".tvk";

// Null when the object has gone or is not a project. The pointer holds good only under the project
// lock, so it must be fetched again after each release.
Project* LiveProject(const ObjectRef& ref) {
  auto* object = dynamic_cast<DatabaseObject*>(ref.Get());
  return object != nullptr && object->GetType() == ObjectType::Project ? static_cast<Project*>(object) : nullptr;
}

Track* LiveTrack(const ObjectRef& ref) { return dynamic_cast<Track*>(ref.Get()); }

void QueueError(const ProjectSaveServices& services, const std::wstring& text) {
  if (services.messages != nullptr) services.messages->Queue(text, true);
}

// The filter is needed because SaveFailureMessage builds a text for whatever status it is given.
void QueueSaveFailure(const ProjectSaveServices& services, std::wstring_view path, FileStatus status,
                      std::wstring_view keptTemporary = {}) {
  if (Succeeded(status) || status == kFileCancelled) return;
  QueueError(services, SaveFailureMessage(path, status, keptTemporary));
}

// An empty result means cancelled, and a missing dialog function counts as that.
std::wstring ChooseFile(const ProjectSaveServices& services, SaveFileDialogKind kind, std::wstring title,
                        std::wstring suggestion) {
  if (!services.chooseSaveFile) return {};
  return services.chooseSaveFile(SaveFileDialogRequest{kind, std::move(title), std::move(suggestion)});
}

std::wstring CleanName(std::wstring_view name) { return SafeFolderName(name); }

std::wstring TitleWithName(std::wstring_view format, std::wstring_view name) {
  return fmt::format(fmt::runtime(format), name);
}

void AddRecent(const ProjectSaveServices& services, const std::wstring& path) {
  if (services.recentProjects != nullptr) services.recentProjects->Add(path);
}

// The first save: the new project folder and the file in it. Negative when
// the folder could not be made (the message is queued).
FileStatus GiveProjectItsFile(const ProjectSaveServices& services, const ObjectRef& ref) {
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  Project* project = LiveProject(ref);
  // A project that already has a file keeps it, so later saves pass through here without touching
  // the disk.
  if (project == nullptr || !project->GetFilePath().empty()) return kFileOk;
  const std::wstring folder = project->MakeUniqueFolderPath();
  const FileError error = FileSystemCalls().createDirectory(folder);
  if (error != FileError::None) {
    const FileStatus status = StatusOfFailure(error);
    std::wstring message = TitleWithName(kCouldNotCreateDirectoryText, folder);
    AppendFileStatusText(message, status);
    QueueError(services, message);
    return status;
  }
  std::wstring name = CleanName(project->GetName());
  // A name of which nothing is left after cleaning still needs a file name. "Song" gives Song.tvk
  // in the new folder, an empty name gives Project.tvk.
  if (name.empty()) name = kDefaultProjectName;
  // Set after the folder exists: when the folder fails, the project stays without a path and the
  // next save tries again.
  project->SetFilePath(exclusive, JoinPath(folder, name + std::wstring(kProjectFileExtension)));
  return kFileOk;
}

// A sound that needs the user to name its file.
struct UnnamedSound {
  ObjectRef sound;
  std::wstring title;
  std::wstring suggestion;
};

// Gives every sound without a file its default path in the project folder;
// stops at the first that cannot have one (the project has no folder) and
// names it in *unnamed.
FileStatus GiveSoundsTheirFiles(const ProjectSaveServices& services, const ObjectRef& ref, UnnamedSound* unnamed) {
  // Held for the whole pass, since paths are set on the way. The dialog for an unnamed sound
  // cannot run in here, so the sound is handed back to SaveProject.
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  Project* project = LiveProject(ref);
  if (project == nullptr) return kFileOk;
  for (DatabaseObject* o = project->FindFirstSound(); o != nullptr; o = o->FindNextSameType(project)) {
    auto* sound = static_cast<Sound*>(o);
    if (!sound->GetFilePath().empty()) continue;
    const std::wstring folder = project->GetFolderPath();
    // Without a project folder the path stays empty, fails the test for an absolute path and so
    // leads to the question to the user.
    const std::wstring path = folder.empty() ? std::wstring() : sound->MakeFileName(folder, true);
    if (!IsAbsolutePath(path)) {
      unnamed->sound.SetTarget(exclusive, sound);
      unnamed->title = TitleWithName(L"Save Sound '{}'", sound->GetName());
      unnamed->suggestion = CleanName(sound->GetName());
      return kFileOk;
    }
    // The folder comes first, so a sound does not get a path whose folder could not be made.
    // Sounds handled earlier in the pass keep theirs.
    if (const FileStatus status = project->CreateFolderForFile(path); !Succeeded(status)) {
      QueueSaveFailure(services, path, status);
      return status;
    }
    sound->SetFilePath(exclusive, path);
  }
  return kFileOk;
}

// Puts the path the user chose on the sound, with the folders it needs.
FileStatus TakeChosenSoundPath(const ProjectSaveServices& services, const ObjectRef& ref, const UnnamedSound& unnamed,
                               const std::wstring& path) {
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  Project* project = LiveProject(ref);
  auto* sound = static_cast<Sound*>(static_cast<DatabaseObject*>(unnamed.sound.Get()));
  // The project or the sound may have been deleted while the dialog was open. That is no error:
  // SaveProject goes round again and looks for the next sound.
  if (project == nullptr || sound == nullptr) return kFileOk;
  if (const FileStatus status = project->CreateFolderForFile(path); !Succeeded(status)) {
    QueueSaveFailure(services, path, status);
    return status;
  }
  sound->SetFilePath(exclusive, path);
  return kFileOk;
}

}  // namespace

// Names everything first, then writes. Each round of the loop gives paths to the sounds that can
// have a default one and asks the user about the first that cannot. With two such sounds there are
// two dialogs and three passes, the last finding nothing to ask. With saveSounds false the sounds
// still get their paths, but their content is not written.
FileStatus SaveProject(const ProjectSaveServices& services, const ObjectRef& ref, bool saveSounds) {
  FileStatus status = GiveProjectItsFile(services, ref);
  while (Succeeded(status)) {
    UnnamedSound unnamed;
    status = GiveSoundsTheirFiles(services, ref, &unnamed);
    if (!Succeeded(status) || unnamed.sound.Get() == nullptr) break;
    const std::wstring path = ChooseFile(services, SaveFileDialogKind::Sound, unnamed.title, unnamed.suggestion);
    // Cancelling ends the whole save before anything is written; paths given in earlier rounds
    // stay.
    if (path.empty()) return kFileCancelled;
    status = TakeChosenSoundPath(services, ref, unnamed, path);
  }
  if (!Succeeded(status)) return status;

  SaveJob items;
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    Project* project = LiveProject(ref);
    if (project == nullptr) return kFileOk;
    if (saveSounds) {
      for (DatabaseObject* o = project->FindFirstSound(); o != nullptr; o = o->FindNextSameType(project)) {
        auto* sound = static_cast<Sound*>(o);
        // Sounds without changed content are skipped.
        if (sound->IsContentDirty() && !sound->GetFilePath().empty())
          items.AddItem(shared, *sound, sound->GetFilePath());
      }
    }
    // Stored plug-in states make the project count as modified.
    StoreProjectDeviceStates(services, project);
    if (project->IsModified()) items.AddItem(shared, *project, project->GetFilePath());
  }
  // With nothing to write the folder is still tidied, but the project is not added to the recent
  // list.
  if (items.Empty()) {
    TidyProjectFolder(ref);
    return kFileOk;
  }

  // Runs with no project lock held by this function, as the block above has released it.
  status = RunSaveJob(services.runSaveJob, items);
  if (!Succeeded(status)) {
    // The job names the file that failed, which may be a sound rather than the project.
    QueueSaveFailure(services, items.FailedPath(), status, items.KeptTemporary());
    return status;
  }
  // Comes after a successful write, so a failed save removes no files.
  TidyProjectFolder(ref);
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  // The project is looked up again because the lock was released during the write.
  if (Project* project = LiveProject(ref)) AddRecent(services, project->GetFilePath());
  return status;
}

// Collects references under one lock and saves afterwards, because each save releases the lock and
// may open dialogs, during which a project can go away. Such a project is passed over by
// SaveProject.
FileStatus SaveAllProjects(const ProjectSaveServices& services, const OpenProjectList& projects) {
  std::vector<std::unique_ptr<ObjectRef>> refs;
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    for (Project* project : projects.Projects()) {
      refs.push_back(std::make_unique<ObjectRef>());
      refs.back()->SetTarget(shared, project);
    }
  }
  FileStatus first = kFileOk;
  for (const auto& ref : refs) {
    const FileStatus status = SaveProject(services, *ref, true);
    // A failure does not stop the rest, and the first one is returned. If the second of three
    // projects is cancelled and the third fails, the result is kFileCancelled.
    if (Succeeded(first) && !Succeeded(status)) first = status;
  }
  return first;
}

// Returns 1 when saved, 0 when the project has gone, and otherwise kFileCancelled or the status of
// the failed write.
int SaveProjectAs(const ProjectSaveServices& services, const ObjectRef& ref) {
  std::wstring title, suggestion;
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    Project* project = LiveProject(ref);
    if (project == nullptr) return 0;
    title = TitleWithName(L"Save Project '{}'", project->GetName());
    // A project with a file suggests its full path, one without suggests its cleaned name.
    suggestion = project->GetFilePath().empty() ? CleanName(project->GetName()) : project->GetFilePath();
  }
  const std::wstring path = ChooseFile(services, SaveFileDialogKind::Project, title, suggestion);
  if (path.empty()) return kFileCancelled;

  // Kept until the function returns, so the project stays in place from the lookup to the end of
  // the write.
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  Project* project = LiveProject(ref);
  if (project == nullptr) return 0;
  {
    // The project keeps the new path even when the write fails.
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    project->SetFilePath(exclusive, path);
  }
  StoreProjectDeviceStates(services, project);
  std::wstring kept;
  // The file written is now the project's own, so its marks may be cleared here, unlike in
  // SaveProjectAsTemplate.
  const FileStatus status = WriteProjectFileSafely(path, shared, *project, &kept, SavedMarks::ClearIfUnchanged);
  if (!Succeeded(status)) {
    QueueSaveFailure(services, path, status, kept);
    return status;
  }
  AddRecent(services, path);
  return 1;
}

// Writes the project to the chosen path but leaves the project's own file path alone, so later
// saves still go to the old file. The recent list is not touched either.
FileStatus SaveProjectAsTemplate(const ProjectSaveServices& services, const ObjectRef& ref) {
  std::wstring title, suggestion;
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    Project* project = LiveProject(ref);
    if (project == nullptr) return kFileOk;
    title = TitleWithName(L"Save Project Template '{}'", project->GetName());
    suggestion = CleanName(project->GetName());
  }
  const std::wstring path = ChooseFile(services, SaveFileDialogKind::ProjectTemplate, title, suggestion);
  if (path.empty()) return kFileCancelled;

  FileStatus status = kFileOk;
  std::wstring kept;
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    Project* project = LiveProject(ref);
    if (project == nullptr) return kFileOk;
    // The states stored here are in the project, not only in the template:
    // their marks stay, and so do those of edits made during the write.
    StoreProjectDeviceStates(services, project);
    status = WriteProjectFileSafely(path, shared, *project, &kept, SavedMarks::RestoreIfUnchanged);
  }
  if (Succeeded(status)) {
    // Called after the lock is released, and just on success, as a failed write gives no new
    // template to find.
    if (services.projectTemplatesChanged) services.projectTemplatesChanged();
  } else {
    QueueSaveFailure(services, path, status, kept);
  }
  return status;
}

FileStatus SaveTrackTemplate(const ProjectSaveServices& services, int kind, const ObjectRef& ref) {
  // Tested before kind is cast to TemplateMode below; 0 to 3 are accepted. Another value returns
  // without a dialog or a message.
  if (kind < 0 || kind > 3) return kFileFailed;
  std::wstring title, suggestion;
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    Track* track = LiveTrack(ref);
    if (track == nullptr) return kFileOk;
    const std::wstring name = track->GetDisplayName();
    title = TitleWithName(L"Save Track Template '{}'", name);
    suggestion = CleanName(name);
  }
  const std::wstring path = ChooseFile(services, SaveFileDialogKind::TrackTemplate, title, suggestion);
  if (path.empty()) return kFileCancelled;

  FileStatus status = kFileOk;
  {
    // Exclusive here, unlike in the project saves, since SaveTrackTemplateFile is given this hold.
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    Track* track = LiveTrack(ref);
    if (track == nullptr) return kFileOk;
    Arrangement* arrangement = track->GetArrangement();
    DatabaseObject* project = arrangement != nullptr ? arrangement->GetProject() : nullptr;
    // A track outside an arrangement or a project writes nothing, yet the result is kFileOk, so
    // success does not prove that a file exists.
    if (project == nullptr) return kFileOk;
    StoreProjectDeviceStates(services, static_cast<Project*>(project));
    status = SaveTrackTemplateFile(exclusive, *track, static_cast<TemplateMode>(kind), path);
  }
  if (Succeeded(status)) {
    if (services.trackTemplatesChanged) services.trackTemplatesChanged();
  } else {
    QueueSaveFailure(services, path, status);
  }
  return status;
}

// Brings the stored data up to date before a write. Callers in this file already hold the project
// lock, most of them shared, so the lock has to allow the same thread to take it again as
// exclusive. A null project means no restriction to one project.
void StoreProjectDeviceStates(const ProjectSaveServices& services, const Project* project) {
  // Done before the returns below, so placements are stored even when nothing is played.
  if (services.storeEditorPlacements) services.storeEditorPlacements(project);
  if (!services.playedObject) return;
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  // The service hands out a const object, but storing the states changes it, which the exclusive
  // lock covers.
  auto* played = const_cast<DatabaseObject*>(services.playedObject());
  if (played == nullptr || played->GetType() != ObjectType::Arrangement) return;
  // While an arrangement of project A is played, saving project B stores no states, and those of A
  // stay as they are.
  if (project != nullptr && played->GetProject() != project) return;
  StoreChangedStates(exclusive, *static_cast<Arrangement*>(played));
}
