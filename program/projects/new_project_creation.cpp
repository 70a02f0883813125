/*
 * Takes an empty project to its first saved file. It either loads a template or sets up the
 * devices and perhaps adds an arrangement; both ways stamp the creation note and end in
 * SaveProject. The project is passed as an ObjectRef and looked up again after steps that run
 * without the lock, because it can disappear during them.
 */
#include "program/projects/new_project_creation.h"

#include <algorithm>

#include "program/projects/project_saving.h"
#include "model/project/project.h"
#include "model/arrangement/arrangement.h"

namespace {

// The creation note and its hint for the new project.
void StampCreation(LockToken& token, Project& project) {
  project.StampCreationNote(token);
  project.SetNoteUnseen(true);
}

// The template in the settings counts only if the current list still has exactly that path. If its
// file has left the list, the result is empty and the project is made the ordinary way.
std::wstring ChosenTemplate(const NewProjectSettings& settings, const NewProjectCreationServices& services) {
  if (settings.templateFile.empty() || !services.projectTemplates) return {};
  const std::vector<std::wstring> templates = services.projectTemplates();
  return std::find(templates.begin(), templates.end(), settings.templateFile) != templates.end()
             ? settings.templateFile
             : std::wstring();
}

// Works in two locked steps with the dialog between them. The arrangement stays outside the
// project until the second step, so a cancelled dialog leaves nothing in the project to take back.
void AddFirstArrangement(const ObjectRef& projectRef, std::int32_t option, const NewProjectCreationServices& services) {
  ObjectRef arrangementRef;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    auto* project = static_cast<Project*>(projectRef.Get());
    if (project == nullptr) return;
    auto* arrangement = new Arrangement(hold);
    arrangement->SetName(hold, NewArrangementName(project->GetName()));
    // With the dialog option the default content is not filled in here.
    if (option != kNewProjectArrangementDialog && services.initArrangement) services.initArrangement(hold, *project, *arrangement);
    arrangementRef.SetTarget(hold, arrangement);
  }
  // True without asking unless the dialog option is set and a dialog function exists.
  const bool accepted = option != kNewProjectArrangementDialog || !services.arrangementDialog ||
                        services.arrangementDialog(projectRef, arrangementRef);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* arrangement = static_cast<Arrangement*>(arrangementRef.Get());
  auto* project = static_cast<Project*>(projectRef.Get());
  if (arrangement == nullptr) return;
  // The arrangement has no parent yet, so it must be deleted here when it is refused or its
  // project has gone.
  if (!accepted || project == nullptr) {
    arrangement->Delete(hold);
    return;
  }
  arrangement->AttachChild(hold, *project, nullptr);
  if (services.show) services.show(arrangement);
}

}  // namespace

// The lower-case word is tried first, and one occurrence is replaced: "My project" becomes "My
// arrangement", "Project 2" becomes "Arrangement 2", and "Project project" becomes "Project
// arrangement". The search is case-sensitive, so "PROJECT" stays.
std::wstring NewArrangementName(std::wstring_view projectName) {
  std::wstring name(projectName);
  for (const auto& [from, to] : {std::pair{L"project", L"arrangement"}, std::pair{L"Project", L"Arrangement"}}) {
    const std::wstring_view word(from);
    if (const std::size_t at = name.find(word); at != std::wstring::npos) {
      name.replace(at, word.size(), to);
      break;
    }
  }
  return name;
}

NewProjectOutcome CreateNewProject(const ObjectRef& projectRef, const NewProjectCreationServices& services) {
  if (projectRef.Get() == nullptr) return NewProjectOutcome::kNoProject;
  if (services.saveSetup) services.saveSetup();
  NewProjectSettings settings = services.settings ? services.settings() : NewProjectSettings{};
  const std::wstring templatePath = ChosenTemplate(settings, services);

  if (!templatePath.empty()) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    auto* project = static_cast<Project*>(projectRef.Get());
    if (project == nullptr) return NewProjectOutcome::kNoProject;
    if (services.loadTemplate) services.loadTemplate(hold, *project, templatePath);
    StampCreation(hold, *project);
  } else {
    auto* project = static_cast<Project*>(projectRef.Get());
    const NewProjectDeviceSources sources = services.deviceSources ? services.deviceSources() : NewProjectDeviceSources{};
    const NewProjectDevicesResult devices = SetUpNewProjectDevices(*project, settings, sources);
    // Leaves before the creation note and the save, so no project file is written.
    if (!devices.done) return NewProjectOutcome::kDatabaseFailed;
    if (devices.databaseBuilt && settings.plugin != kNewProjectLoadPlugins) {
      // The database is there now: the next project loads it.
      settings.plugin = kNewProjectLoadPlugins;
      if (services.storeSettings) services.storeSettings(settings);
    }
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      // The device set-up ran without this lock, so the project is checked again before it is
      // changed.
      if (projectRef.Get() == nullptr) return NewProjectOutcome::kNoProject;
      StampCreation(hold, *project);
    }
    if (settings.arrangement != kNewProjectNoArrangement) AddFirstArrangement(projectRef, settings.arrangement, services);
  }
  // The false keeps edited sound content out of this save. A cancelled dialog for a sound's file
  // name also ends as kSaveFailed.
  return Succeeded(SaveProject(services.save, projectRef, false)) ? NewProjectOutcome::kSaved
                                                                   : NewProjectOutcome::kSaveFailed;
}
