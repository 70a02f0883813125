// The project commands wired to the program: the services table they run
// on, the reopening of the last run's projects at start-up and the record
// of the open projects in the setup file.

#include <windows.h>
// shellapi.h needs the definitions of windows.h first.
#include <shellapi.h>

#include "app/application/application.h"
#include "app/application/main_window.h"
#include "app/application/project_command_dialogs.h"
#include "app/application/window_types.h"
#include "app/openprojects/reopen_projects.h"
#include "app/openprojects/saved_open_projects.h"
#include "app/projects/application_save_services.h"
#include "app/projects/project_saving.h"
#include "core/files/shell_operations.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "dialogs/app/file_dialog_preset.h"
#include "model/project/project.h"

namespace {

// The arguments after the program's name.
std::vector<std::wstring> CommandLineArguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> result;
  if (arguments == nullptr) return result;
  for (int i = 1; i < count; ++i) result.emplace_back(arguments[i]);
  LocalFree(arguments);
  return result;
}

}  // namespace

void Application::InitProjectCommands() {
  ProjectServices& s = projectServices_;
  s.projects = &openProjects_;
  s.recentProjects = &recentProjects_;
  s.queueMessage = [this](std::wstring_view text, bool error) { QueueMessage(text, error); };
  s.chooseProjectFile = [this] { return FilePresets().OpenProject().value_or(std::wstring()); };
  s.ask = [this](const UserPrompt& prompt) { return RunUserPrompt(prompt, mainWindow_.get()); };
  s.beginWait = [this] { BeginWaitCursor(); };
  s.endWait = [this] { EndWaitCursor(); };
  s.pluginAutoSearch = [this] { return general_.pluginAutoSearch; };
  s.pluginScanFolders = [this] {
    std::vector<std::wstring> folders;
    for (int i = 0; i < 4; ++i)
      if (!folders_.Plugin64ScanPath(i).empty()) folders.push_back(folders_.Plugin64ScanPath(i));
    return folders;
  };
  s.saveProject = [this](ObjectRef& project, bool saveSounds) {
    return SaveProject(ApplicationSaveServices(*this), project, saveSounds);
  };
  s.storeProjectDeviceStates = [this](ObjectRef& project) {
    StoreProjectDeviceStates(ApplicationSaveServices(*this), static_cast<const Project*>(static_cast<DatabaseObject*>(project.Get())));
  };
  s.storeAllProjectDeviceStates = [this] { StoreProjectDeviceStates(ApplicationSaveServices(*this), nullptr); };
  s.projectRootPath = [this] { return folders_.Path(FolderPath::kProjectRoot); };
  s.deleteToRecycleBin = [](const std::vector<std::wstring>& paths) { return DeleteToRecycleBin(paths); };
  SetCurrentProjectServices(&projectServices_);
}

void Application::ReopenProjects(IniFile& setup) {
  // The project pages come with the project windows; until then the
  // reopened projects wait in the list without pages to show them.
  ReopenProjectsAtStart(commandLineArguments_ ? *commandLineArguments_ : CommandLineArguments(), setup, Placeholders(),
                        ReopenViews{});
}

void Application::SaveOpenProjectRecord(IniFile& setup) {
  SavedOpenProjects record;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    record = RecordOpenProjects(openProjects_, nullptr, {});
  }
  record.Save(setup, Placeholders());
}
