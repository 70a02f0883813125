/*
 * Brings project files into memory and into the open-project list or an open project. Where a path
 * is needed it is settled before the exclusive hold is taken, so the file dialog's message loop
 * runs without the lock; the checks that depend on the list or the target, the read and the change
 * then share one hold. A read yields two results used separately: the root object decides what is
 * added or copied, the status decides the message and the return value.
 */
#include "app/openprojects/open_project_file.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "app/openprojects/project_services.h"
#include "app/setup/recent_project_list.h"
#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"
#include "model/copying/object_tree_copier.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "storage/projectfile/project_file.h"

namespace {

// An unset queue drops the text silently; the callers' results do not depend on it.
void Queue(const ProjectServices& services, std::wstring_view text, bool error) {
  if (services.queueMessage) services.queueMessage(text, error);
}

// The path given, else the one the file dialog returns (empty for none).
std::wstring ChosenPath(const ProjectServices& services, std::wstring_view path) {
  if (!path.empty()) return std::wstring(path);
  return services.chooseProjectFile ? services.chooseProjectFile() : std::wstring();
}

// The limit and the duplicate check, made under the exclusive hold that
// covers the read and the insertion: the file dialog's message loop may
// have let another open run since the first look at the limit. False when
// the open must stop (messages queued, project set to an open duplicate).
bool MayOpen(LockToken& token, const ProjectServices& services, ObjectRef& project, std::wstring_view path) {
  // Dereferenced unchecked: OpenProjectFile has already returned when the table has no project
  // list.
  OpenProjectList& projects = *services.projects;
  // With a limit of 10, nine open projects let one more in and ten refuse it.
  if (projects.Count() >= static_cast<std::size_t>(kOpenProjectLimit)) {
    Queue(services, kTextOpenProjectLimit, false);
    return false;
  }
  // A project never saved has an empty path, so looking up an empty path would report it as a
  // duplicate.
  if (path.empty()) return true;
  if (Project* open = projects.FindByFilePath(path)) {
    // The result is false here as at the limit; the caller tells the two apart by project being
    // set.
    project.SetTarget(token, open);
    Queue(services, kTextProjectAlreadyOpen, false);
    return false;
  }
  return true;
}

}  // namespace

std::wstring OpenFailureMessage(std::wstring_view path, FileStatus status) {
  std::wstring message = fmt::format(fmt::runtime(std::wstring_view(kTextCouldNotOpenFile)), GetFileNamePart(path));
  // The newer-version status has a text of its own; other statuses use their general text.
  const std::wstring_view detail = status == kFileNewerVersion ? std::wstring_view(kTextNewerFormat) : FileStatusText(status);
  // A status without a text leaves the first sentence alone, with no trailing line breaks.
  if (!detail.empty()) {
    message += L"\n\n";
    message += detail;
  }
  return message;
}

// Opening and merging share this read; they differ in parent, which is null for an open and the
// target project for a merge. *root is cleared first, so a file that cannot be opened leaves the
// caller a null to test.
FileStatus ReadProjectFileWithWait(LockToken& token, const ProjectServices& services, std::wstring_view path,
                                   Project* parent, DatabaseObject** root) {
  *root = nullptr;
  ProjectFile file{std::wstring(path)};
  if (services.pluginScanFolders) file.SetPluginScanFolders(services.pluginScanFolders());
  FileStatus status = file.Open(kFileReadOnly);
  if (Succeeded(status)) {
    // The wait covers the read alone, so a failed open never begins one that would need ending.
    if (services.beginWait) services.beginWait();
    status = file.Read(token, parent, root);
    if (services.endWait) services.endWait();
  }
  // Reached after a failed open as well as after a read.
  file.Close();
  return status;
}

bool OpenProjectFile(ObjectRef& project, std::wstring_view pathArgument) {
  const ProjectServices& services = CurrentProjectServices();
  project.Reset();
  if (services.projects == nullptr) return false;
  {
    // This early look spares the user a file dialog whose choice would be refused. The hold ends
    // with the block, before the dialog opens, so the answer may be outdated by then and MayOpen
    // asks again.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (services.projects->Count() >= static_cast<std::size_t>(kOpenProjectLimit)) {
      Queue(services, kTextOpenProjectLimit, false);
      return false;
    }
  }
  const std::wstring path = ChosenPath(services, pathArgument);
  if (path.empty()) return false;

  // Declared outside the hold because the messages below are chosen from it after the lock is
  // released.
  FileStatus status = kFileOk;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    if (!MayOpen(hold, services, project, path)) return false;
    DatabaseObject* root = nullptr;
    status = ReadProjectFileWithWait(hold, services, path, nullptr, &root);
    // Only a tree that was read goes into the list.
    if (root != nullptr) {
      Project* opened = nullptr;
      if (root->GetType() == ObjectType::Project) {
        opened = static_cast<Project*>(root);
        services.projects->Add(hold, opened);
        // Later duplicate checks find the project by this path.
        opened->SetFilePath(hold, path);
      } else {
        // Something else than a project is shown inside a new one, which
        // has no file of its own yet.
        opened = new Project();
        root->AttachChild(hold, *opened, nullptr);
        services.projects->Add(hold, opened);
      }
      // Comes after the path is set or the object attached, so a freshly opened project starts out
      // unmodified whatever those steps marked.
      opened->MarkModified(hold, false);
      project.SetTarget(hold, opened);
      // An unset pluginAutoSearch counts as yes; only one that returns false suppresses the
      // search.
      if (services.searchMissingPluginFiles && (!services.pluginAutoSearch || services.pluginAutoSearch()))
        services.searchMissingPluginFiles(hold, *opened);
      if (services.recentProjects != nullptr) services.recentProjects->Add(path);
    }
  }

  // Tested before the failure branch, so an older format brings a notice (error false) instead of
  // the could-not-open text.
  if (status == ProjectFile::kOlderVersion)
    Queue(services, fmt::format(fmt::runtime(std::wstring_view(kTextOlderProjectFormat)), GetFileNamePart(path)), false);
  else if (!Succeeded(status))
    Queue(services, OpenFailureMessage(path, status), true);
  return Succeeded(status);
}

void OpenNewProject(ObjectRef& project) {
  const ProjectServices& services = CurrentProjectServices();
  project.Reset();
  if (services.projects == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // The empty path finds a project never saved. This comes before the limit check, so with ten
  // projects open an unsaved one among them is still handed out.
  if (Project* unsaved = services.projects->FindByFilePath(L"")) {
    project.SetTarget(hold, unsaved);
    return;
  }
  if (services.projects->Count() < static_cast<std::size_t>(kOpenProjectLimit)) {
    auto* created = new Project();
    project.SetTarget(hold, created);
    services.projects->Add(hold, created);
    return;
  }
  Queue(services, kTextOpenProjectLimit, false);
}

void MergeProjectFile(ObjectRef& target, std::wstring_view pathArgument) {
  const ProjectServices& services = CurrentProjectServices();
  const std::wstring path = ChosenPath(services, pathArgument);
  if (path.empty()) return;
  FileStatus status = kFileOk;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    // The target is looked at only under the hold, after the dialog, because it may have gone
    // while the dialog was open.
    auto* into = static_cast<DatabaseObject*>(target.Get());
    if (into == nullptr || into->GetType() != ObjectType::Project) return;
    auto* targetProject = static_cast<Project*>(into);
    DatabaseObject* root = nullptr;
    status = ReadProjectFileWithWait(hold, services, path, targetProject, &root);
    if (root != nullptr) {
      if (root->GetType() == ObjectType::Project) {
        // The temporary does its copying within this statement, so the source tree is still whole
        // and can be deleted afterwards.
        ObjectTreeCopier(hold, *root, *targetProject, MergeOptions{true, false, false, false});
        targetProject->MarkModified(hold, true);
      }
      // The tree read belongs to this function and is deleted whether or not it was a project; any
      // other root type adds nothing to the target.
      root->Delete(hold);
    }
  }
  // A cancelled merge ends without a message.
  if (!Succeeded(status) && status != kFileCancelled) Queue(services, OpenFailureMessage(path, status), true);
}
