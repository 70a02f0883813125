#include "app/openprojects/reopen_projects.h"

#include "app/openprojects/open_project_file.h"
#include "app/openprojects/project_services.h"
#include "app/openprojects/saved_open_projects.h"
#include "core/files/path_utils.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"

namespace {

// The record to reopen: the first valid command-line path alone (*named
// set), else the record of the setup file.
SavedOpenProjects RecordToReopen(const std::vector<std::wstring>& arguments, IniFile& setup,
                                 const PlaceholderFolders& folders, bool* named) {
  SavedOpenProjects record;
  *named = false;
  for (const std::wstring& argument : arguments) {
    if (!IsValidPath(argument)) continue;
    record.items.push_back({argument, {}});
    *named = true;
    return record;
  }
  record.Load(setup, folders);
  return record;
}

bool AtLimit(const OpenProjectList& projects) { return projects.Count() >= static_cast<std::size_t>(kOpenProjectLimit); }

// Adds the project of one saved item when it can be read and is not open
// yet. True when a project was added. A file the user named gets the
// message of its failure; the setup file's list is reopened quietly.
bool ReopenItem(const ProjectServices& services, const SavedOpenProject& item, bool named) {
  OpenProjectList& projects = *services.projects;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  if (AtLimit(projects)) return false;
  if (item.projectFilePath.empty()) {
    if (projects.FindByFilePath(L"") != nullptr) return false;
    projects.Add(hold, new Project());
    return true;
  }
  // A file listed twice, or already opened from the command line, stays
  // one project: two copies of one file would lose one set of edits.
  if (projects.FindByFilePath(item.projectFilePath) != nullptr) return false;
  DatabaseObject* root = nullptr;
  const FileStatus status = ReadProjectFileWithWait(hold, services, item.projectFilePath, nullptr, &root);
  if (!Succeeded(status) && named && services.queueMessage)
    services.queueMessage(OpenFailureMessage(item.projectFilePath, status), true);
  if (root == nullptr) return false;
  if (root->GetType() != ObjectType::Project) {
    root->Delete(hold);
    return false;
  }
  auto* project = static_cast<Project*>(root);
  projects.Add(hold, project);
  project->SetFilePath(hold, item.projectFilePath);
  project->MarkModified(hold, false);
  if (services.searchMissingPluginFiles && (!services.pluginAutoSearch || services.pluginAutoSearch()))
    services.searchMissingPluginFiles(hold, *project);
  return true;
}

// The first arrangement named name in the project, else the first sound.
DatabaseObject* FindEditorObject(const Project& project, const std::wstring& name) {
  for (ObjectType type : {ObjectType::Arrangement, ObjectType::Sound})
    for (DatabaseObject* o = project.FindFirst(type); o != nullptr; o = DatabaseObject::FindNext(&project, o))
      if (o->GetName() == name) return o;
  return nullptr;
}

Project* FindExactly(const OpenProjectList& projects, const std::wstring& path) {
  for (Project* project : projects.Projects())
    if (project->GetFilePath() == path) return project;
  return nullptr;
}

}  // namespace

void ReopenProjectsAtStart(const std::vector<std::wstring>& arguments, IniFile& setup,
                           const PlaceholderFolders& folders, const ReopenViews& views) {
  const ProjectServices& services = CurrentProjectServices();
  if (services.projects == nullptr) return;
  bool named = false;
  const SavedOpenProjects record = RecordToReopen(arguments, setup, folders, &named);
  for (const SavedOpenProject& item : record.items) {
    if (AtLimit(*services.projects)) break;
    if (!item.projectFilePath.empty() && !IsAbsolutePath(item.projectFilePath)) continue;
    ReopenItem(services, item, named);
  }
  if (views.rebuildPages) views.rebuildPages();

  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  for (const SavedOpenProject& item : record.items) {
    if (item.editorName.empty()) continue;
    Project* project = FindExactly(*services.projects, item.projectFilePath);
    if (project == nullptr) continue;
    if (DatabaseObject* object = FindEditorObject(*project, item.editorName))
      if (views.openEditor) views.openEditor(*project, *object);
  }
  if (!record.currentFile.empty())
    if (Project* front = FindExactly(*services.projects, record.currentFile))
      if (views.showProject) views.showProject(*front);
  if (named && views.showNamed)
    if (Project* project = FindExactly(*services.projects, record.items.front().projectFilePath))
      views.showNamed(*project);
}
