/*
 * Puts scanned plug-ins into the database tree, using a stack of folders that follows the scan's
 * position. EnterFolder pushes a folder, Import writes into the top one or into the devices folder
 * when the stack is empty, and LeaveFolder pops, so enter and leave calls must pair up. Each call
 * holds the project lock only for its own duration, which leaves it free between files.
 */
#include "app/plugins/plugin_database_importer.h"


#include "core/text/text_compare.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

DatabaseObject* FindDatabaseChildFolder(const DatabaseObject& parent, const std::wstring& name) {
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::Folder && c->GetName() == name) return c;
  return nullptr;
}

}  // namespace

PluginDatabaseImporter::PluginDatabaseImporter(DatabaseObject& database) : database_(database) {
  // Repeated files are meant to be caught by AlreadyImported, so the builder need not search for
  // earlier imports.
  options.numberDuplicates = false;
  options.stereoVariants = true;
  options.surroundVariants = true;
}

PluginImportResult PluginDatabaseImporter::Import(const std::wstring& path) {
  PluginImportResult result;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject& folder = folders_.empty() ? *static_cast<Project&>(database_).GetDevicesFolder(hold) : *folders_.back();
  result.imported = CreatePluginDeviceDefinitions(hold, path, true, options, folder, nullptr, &result.failed);
  return result;
}

bool PluginDatabaseImporter::AlreadyImported(const std::wstring& path) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  for (const DatabaseObject* at = database_.FindFirst(ObjectType::DeviceMap); at != nullptr;
       at = DatabaseObject::FindNext(&database_, at)) {
    const auto& map = static_cast<const DeviceMap&>(*at);
    if (map.GetKind() == DeviceMapKind::PluginFile && EqualsIgnoringCase(map.GetDevicePath(), path)) return true;
  }
  return false;
}

void PluginDatabaseImporter::EnterFolder(const std::wstring& name) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject& parent = folders_.empty() ? *static_cast<Project&>(database_).GetDevicesFolder(hold) : *folders_.back();
  // An update finds the folder of an earlier scan again by its exact name instead of adding a
  // second one.
  DatabaseObject* folder = FindDatabaseChildFolder(parent, name);
  if (folder == nullptr) {
    folder = new Folder();
    folder->SetName(hold, name);
    folder->AttachChild(hold, parent, nullptr);
  }
  folders_.push_back(folder);
}

void PluginDatabaseImporter::LeaveFolder() {
  if (folders_.empty()) return;
  DatabaseObject* folder = folders_.back();
  folders_.pop_back();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // Folders are made on entry, before it is known whether they hold a plug-in. Inner folders are
  // left first, so a parent that held only empty ones is empty by now and goes too.
  if (folder->GetChildCount() == 0) folder->Delete(hold);
}
