/*
 * Carries out the commands that reach the device panel: opening the two menus, adding an
 * arrangement or a sound through the property dialog, and giving chosen files or a plug-in folder
 * to the import services. Commands that add to the project require the lists to exist. Imports
 * pass the project as an ObjectRef filled under a shared guard, call dialogs and importers with no
 * guard held here, and lock again to empty the reference.
 */
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/add_object_in_dialog.h"
#include "pages/project/content_commands.h"
#include "pages/project/content_panel.h"
#include "pages/project/device_commands.h"
#include "pages/project/device_panel.h"
#include "pages/project/device_panel_list.h"
#include "pages/project/project_page.h"
#include "pages/project/project_page_services.h"

// Returns false only for ids it does not know; a known command that could do nothing still counts
// as handled.
bool DevicePanel::HandleCommand(int commandId) {
  switch (commandId) {
    case ContentPanel::kMenuButtonId:
      if (content_ != nullptr) content_->ShowContentMenu();
      return true;
    case DevicePanelList::kMenuButtonId:
      if (devices_ != nullptr) devices_->ShowDeviceMenu();
      return true;
    case content_command::kNewArrangement:
      if (content_ != nullptr) AddAndShow([](LockToken& token) -> DatabaseObject* { return new Arrangement(token); });
      return true;
    case content_command::kNewSound:
      if (content_ != nullptr) AddAndShow([](LockToken& token) -> DatabaseObject* { return new Sound(token); });
      return true;
    case content_command::kImportMedia:
      if (content_ != nullptr && env_.services != nullptr)
        ImportChosenFiles(env_.services->chooseMediaFiles, env_.services->importMediaFiles);
      return true;
    case device_command::kImportPlugin:
      if (content_ != nullptr && env_.services != nullptr)
        ImportChosenFiles(env_.services->choosePluginFiles, env_.services->importPluginFiles);
      return true;
    case device_command::kImportPluginFolder:
      if (content_ != nullptr && env_.services != nullptr) ImportPluginFolder();
      return true;
    case device_command::kImportHardwareDefinition:
      if (content_ != nullptr && env_.services != nullptr)
        ImportChosenFiles(env_.services->chooseHardwareFiles, env_.services->importHardwareFiles);
      return true;
    default:
      return false;
  }
}

// Creates nothing itself: it fills in the steps, and AddObjectInDialog carries them out with the
// property dialog.
void DevicePanel::AddAndShow(DatabaseObject* (*make)(LockToken& token)) {
  if (env_.services == nullptr) return;
  NewObjectRoad road;
  // The steps receive a lock token, so they run under a lock already held and take no guard of
  // their own.
  road.findProject = [this](LockToken&) -> DatabaseObject* {
    ProjectPage* page = FindEnclosingProjectPage(this);
    return page != nullptr ? page->GetProject() : nullptr;
  };
  road.make = make;
  road.parentOf = [](LockToken&, DatabaseObject& project) { return &project; };
  // The new arrangement or sound opens in the frame's editor.
  road.added = [this](LockToken&, DatabaseObject& added) {
    // Without a frame the object is still added, just not opened.
    if (ProjectWindowFrame* frame = FindProjectWindowFrame(this)) frame->RequestShow(&added, false);
  };
  AddObjectInDialog(road, env_.services->objectLists.editProperties);
}

void DevicePanel::ImportChosenFiles(const FileChooser& choose, const FileImporter& import) {
  if (!choose || !import) return;
  ObjectRef project;
  TakePageProject(project);
  // Tested before the chooser runs, so no file dialog appears when there is no project to import
  // into.
  if (project.Get() == nullptr) return;
  const std::vector<std::wstring> paths = choose();
  if (!paths.empty()) import(paths, project);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // Done under the guard, as the reference's own destructor runs only after the guard is released.
  project.Reset();
}

// Finds the page and sets the reference under one guard. Without a page or project the reference
// stays empty, which both callers check.
void DevicePanel::TakePageProject(ObjectRef& project) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  ProjectPage* page = FindEnclosingProjectPage(this);
  project.Set(page != nullptr ? page->GetProject() : nullptr);
}

void DevicePanel::ImportPluginFolder() {
  // Dereferenced without a test: HandleCommand has already checked that the services are set.
  const ProjectPageServices& services = *env_.services;
  const ObjectListServices& lists = services.objectLists;
  if (!lists.browseFolder) return;
  const std::wstring start = lists.pluginBrowsePath ? lists.pluginBrowsePath() : std::wstring();
  const std::wstring folder = lists.browseFolder(L"VST Plugin Import Folder", start);
  if (folder.empty()) return;
  // Stored before the project is looked up, so the folder is remembered even if no import follows.
  if (services.setPluginBrowsePath) services.setPluginBrowsePath(folder);
  ObjectRef project;
  TakePageProject(project);
  if (project.Get() != nullptr && services.importPluginFolder) services.importPluginFolder(folder, project);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  project.Reset();
}
