// The project commands wired to the program: the services table they run
// on, the reopening of the last run's projects at start-up and the record
// of the open projects in the setup file.

#include <windows.h>
// shellapi.h needs the definitions of windows.h first.
#include <shellapi.h>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/project_command_dialogs.h"
#include "program/application/window_types.h"
#include "app/openprojects/reopen_projects.h"
#include "app/openprojects/saved_open_projects.h"
#include "program/projects/application_save_services.h"
#include "program/projects/project_saving.h"
#include "core/files/shell_operations.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "dialogs/app/file_dialog_preset.h"
#include "model/project/project.h"
#include "pages/frame/frame_commands.h"
#include "pages/frame/project_window_frame.h"

namespace {

// The arguments after the program's name.
std::vector<std::wstring> CommandLineArguments() {
  int count = 0;
  // The returned array and its strings are one allocation, so the single LocalFree below releases
  // everything; the strings are copied into the result before that.
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> result;
  // A failed split gives an empty list, the same result as a start without arguments.
  if (arguments == nullptr) return result;
  // Index 0 is the program's name: with a count of 3, entries 1 and 2 are returned.
  for (int i = 1; i < count; ++i) result.emplace_back(arguments[i]);
  LocalFree(arguments);
  return result;
}

// The name of what the project's page in the frame shows in its editor;
// empty for the project itself or without an editor.
std::wstring ShownEditorName(const LockToken& token, const ProjectWindowFrame* frame, const Project& project) {
  const ProjectPage* page = frame != nullptr ? frame->PageOf(&project) : nullptr;
  if (page == nullptr || page->Editor() == nullptr) return {};
  const DatabaseObject* shown = page->ShownObject(token);
  return shown != nullptr && shown != &project ? shown->GetName() : std::wstring();
}

}  // namespace

// Fills the table with callbacks that read the application's state when they are called, so a
// changed preference or folder counts from the next call. InitRun calls this before
// ReopenProjects. The missing-file search is not set here; InitFileWorkHooks adds it to the same
// table.
void Application::InitProjectCommands() {
  ProjectServices& s = projectServices_;
  s.projects = &openProjects_;
  s.recentProjects = &recentProjects_;
  s.queueMessage = [this](std::wstring_view text, bool error) { QueueMessage(text, error); };
  // No chosen file comes back as an empty path.
  s.chooseProjectFile = [this] { return FilePresets().OpenProject().value_or(std::wstring()); };
  s.ask = [this](const UserPrompt& prompt) { return RunUserPrompt(prompt, mainWindow_.get()); };
  s.beginWait = [this] { BeginWaitCursor(); };
  s.endWait = [this] { EndWaitCursor(); };
  s.pluginAutoSearch = [this] { return general_.pluginAutoSearch; };
  s.pluginScanFolders = [this] {
    std::vector<std::wstring> folders;
    // Empty slots are skipped, so a position in the result is not a slot number: "A", "", "B", ""
    // gives "A", "B". Whether a folder exists is not checked here.
    for (int i = 0; i < 4; ++i)
      if (!folders_.Plugin64ScanPath(i).empty()) folders.push_back(folders_.Plugin64ScanPath(i));
    return folders;
  };
  s.saveProject = [this](ObjectRef& project, bool saveSounds) {
    return SaveProject(ApplicationSaveServices(*this), project, saveSounds);
  };
  s.storeProjectDeviceStates = [this](ObjectRef& project) {
    // The downcast is unchecked, so the reference must hold a Project and no other kind of object.
    StoreProjectDeviceStates(ApplicationSaveServices(*this), static_cast<const Project*>(static_cast<DatabaseObject*>(project.Get())));
  };
  // Null takes the place of a single project here.
  s.storeAllProjectDeviceStates = [this] { StoreProjectDeviceStates(ApplicationSaveServices(*this), nullptr); };
  s.projectRootPath = [this] { return folders_.Path(FolderPath::kProjectRoot); };
  s.deleteToRecycleBin = [](const std::vector<std::wstring>& paths) { return DeleteToRecycleBin(paths); };
  SetCurrentProjectServices(&projectServices_);
}

// Needs the main window to exist already. The views look up the frame and the project's page at
// each call and do nothing when either is absent.
void Application::ReopenProjects(IniFile& setup) {
  MainWindow& main = *mainWindow_;
  ReopenViews views;
  views.rebuildPages = [&main] { main.RebuildProjectPages(); };
  views.openEditor = [&main](Project& project, DatabaseObject& object) {
    ProjectWindowFrame* frame = main.Frame();
    ProjectPage* page = frame != nullptr ? frame->PageOf(&project) : nullptr;
    if (page == nullptr) return;
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    frame->OpenEditor(hold, &object, *page);
  };
  views.showProject = [&main](Project& project) {
    if (ProjectWindowFrame* frame = main.Frame())
      if (ProjectPage* page = frame->PageOf(&project)) frame->SelectPage(page);
  };
  views.showNamed = [&main](Project& project) {
    ProjectWindowFrame* frame = main.Frame();
    if (frame == nullptr) return;
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // The object is chosen and shown under one hold of the lock, so the pointer is not carried
    // across a release.
    frame->ShowObject(hold, ObjectToShowOnOpening(hold, project));
  };
  // The test is for presence, not content: a list that is set but empty still replaces the
  // process's own arguments.
  ReopenProjectsAtStart(commandLineArguments_ ? *commandLineArguments_ : CommandLineArguments(), setup, Placeholders(),
                        views);
}

// Setting the same object again emits nothing. With linking off the new object is still stored and
// only the signal is held back.
void Application::SetCurrentObject(DatabaseObject* object) {
  if (CurrentObject() == object) return;
  currentObject_.Set(object);
  if (general_.linkProjectWindows) CurrentObjectChanged.Emit();
}

void Application::ToggleLinkProjectWindows() {
  general_.linkProjectWindows = !general_.linkProjectWindows;
  // Emitted in both directions. If the object went from A to B while linking was off, this is the
  // signal that lets listeners catch up with B.
  CurrentObjectChanged.Emit();
}

void Application::ToggleHelpSidebar() {
  general_.helpSidebar = !general_.helpSidebar;
  // The setting flips even without a frame; only the new layout and repaint depend on one.
  if (ProjectWindowFrame* frame = mainWindow_ ? mainWindow_->Frame() : nullptr) {
    frame->OnResized();
    frame->InvalidateAll();
  }
}

// Gathers the record under the shared lock, then writes it after the lock is released, which is
// why the record is declared outside the inner block.
void Application::SaveOpenProjectRecord(IniFile& setup) {
  SavedOpenProjects record;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const ProjectWindowFrame* frame = mainWindow_ ? mainWindow_->Frame() : nullptr;
    const ProjectPage* current = frame != nullptr ? frame->CurrentPage() : nullptr;
    // The callback borrows the lock guard by reference, so it may run only during this call.
    // Without a current page, null is passed as the current project.
    record = RecordOpenProjects(openProjects_, current != nullptr ? current->GetProject() : nullptr,
                                [frame, &hold](const Project& project) { return ShownEditorName(hold, frame, project); });
  }
  record.Save(setup, Placeholders());
}
