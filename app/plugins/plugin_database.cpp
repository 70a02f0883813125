/*
 * Keeps the plug-in database file up to date and rebuilds parts of a project's device set-up. An
 * update reads or creates a database tree, lets the scan fill it, saves it and deletes it again.
 * The two functions that change a project share one scheme: they prepare a second Project tree,
 * merge the project's content into it, move the outcome back and delete the emptied tree. Whoever
 * obtains such a tree must end it with Delete under the lock.
 */
#include "app/plugins/plugin_database.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "app/plugins/plugin_device_definition.h"
#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"
#include "model/copying/merge_object_tree.h"
#include "model/project/project.h"
#include "devices/audio/device_set_builder.h"
#include "storage/projectfile/project_save.h"

namespace {

constexpr const wchar_t* kNoScanFoldersText = L"Please configure the VST plugin scan folders in the preferences dialog.";

// Fetches the first child anew each time, since the one before is gone after Delete.
void DeleteChildren(LockToken& token, DatabaseObject& parent) {
  while (DatabaseObject* child = parent.GetFirstChild()) child->Delete(token);
}

// Attaching a child to its new parent takes it out of the old one, which is what ends the loop.
void MoveChildren(LockToken& token, DatabaseObject& from, DatabaseObject& to) {
  while (DatabaseObject* child = from.GetFirstChild()) child->AttachChild(token, to, nullptr);
}

// The project's content goes into the new tree, the new tree's children
// replace the project's.
void ReplaceProjectContent(LockToken& token, Project& project, DatabaseObject& tree, const MergeOptions& options) {
  // The merge must come before the deletion, as it reads the project's children. The tree ends up
  // without children but still belongs to the caller.
  MergeObjectTree(token, project, tree, options);
  DeleteChildren(token, project);
  MoveChildren(token, tree, project);
  project.MarkModified(token, true);
}

}  // namespace

ProjectTreeFiles ProjectTreeFiles::Standard() {
  ProjectTreeFiles files;
  // reportReadFailure stays empty here, so a failed read goes unreported unless the caller sets
  // it.
  files.read = [](LockToken& token, const std::wstring& path, DatabaseObject** root) {
    return LoadProjectFile(token, path, nullptr, root, nullptr);
  };
  files.write = [](LockToken& token, DatabaseObject& root, const std::wstring& path) {
    return SaveProjectFile(token, root, path);
  };
  return files;
}

bool UpdatePluginDatabase(bool rebuild, const PluginDatabaseUpdate& update) {
  if (update.scanFolders.empty()) {
    if (update.showMessage) update.showMessage(kNoScanFoldersText, false);
    return false;
  }
  const std::wstring& path = update.databasePath;
  // Without an existing file at a full path there is nothing to update, so the request turns into
  // a rebuild.
  if (path.empty() || !IsAbsolutePath(path) || !FileExists(path)) rebuild = true;

  DatabaseObject* database = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    if (!rebuild && update.files.read) {
      const FileStatus status = update.files.read(hold, path, &database);
      // An unreadable file or one with another kind of root is dropped, and the update goes on
      // with an empty database instead of failing.
      if (!Succeeded(status) || database == nullptr || database->GetType() != ObjectType::Project) {
        if (database != nullptr) database->Delete(hold);
        database = nullptr;
      }
    }
    if (database == nullptr) {
      database = new Project();
      database->SetName(hold, L"Plugin Database");
    }
  }
  std::wstring text;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // Chosen by the tree's content, not by rebuild: a database that was read but holds no mappings
    // is also announced as being built.
    text = database->FindFirstDeviceMap() != nullptr ? L"Updating Plugin Database" : L"Building Plugin Database";
  }
  // Runs with no lock held, because the importer takes the lock for each of its own steps. A
  // missing scan function counts as a scan that did not finish, and nothing is saved.
  const bool scanned = update.scan && update.scan(*database, text, update.scanFolders);
  if (scanned && update.files.write) {
    FileStatus status = kFileOk;
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      status = update.files.write(hold, *database, path);
    }
    // Cancelling is the user's choice and shows no message.
    if (status < 0 && status != kFileCancelled && update.showMessage)
      update.showMessage(fmt::format(L"{}\n\n{}", fmt::format(kTextCouldNotSaveFile, GetFileNamePart(path)), FileStatusText(status)),
                         true);
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  database->Delete(hold);
  return scanned;
}

void LoadPluginSetup(LockToken& token, Project& project, const std::wstring& sourcePath, bool keepStereo,
                     bool keepSurround, const ProjectTreeFiles& files) {
  DatabaseObject* source = nullptr;
  const FileStatus status = files.read ? files.read(token, sourcePath, &source) : kFileFailed;
  if (Succeeded(status) && source != nullptr && source->GetType() == ObjectType::Project) {
    // The search starts again from the root after each deletion, so it never continues from a
    // deleted object.
    for (const ObjectType type : {ObjectType::Arrangement, ObjectType::Sound, ObjectType::Sequence})
      while (DatabaseObject* found = source->FindFirst(type)) found->DeleteAndPrune(token);
    DatabaseObject* devices = static_cast<Project*>(source)->FindDevicesFolder();
    if (devices != nullptr && devices != source) {
      // Moving the devices folder directly under the root first keeps it alive while the children
      // before it, possibly its former parents, are deleted.
      devices->AttachChild(token, *source, nullptr);
      while (source->GetFirstChild() != devices) source->GetFirstChild()->Delete(token);
    }
    // The last argument describes the receiving project, so it has to be read before that
    // project's content is replaced.
    FilterPluginSetup(token, *source, keepStereo, keepSurround, ProjectHasSurroundMapping(project));
    MergeOptions options;
    // The project's own plug-in mappings are left out of the merge, and those of the source take
    // their place.
    options.skipPluginMaps = true;
    ReplaceProjectContent(token, project, *source, options);
  }
  // Needed on both paths: after a merge this is an empty shell, otherwise a tree that was not
  // used.
  if (source != nullptr) source->Delete(token);
  if (status < 0 && status != kFileCancelled && files.reportReadFailure) files.reportReadFailure(status, sourcePath);
}

void UpdateAudioAndMidiMappings(LockToken& token, Project& project,
                                const std::vector<ConfiguredAudioInterface>& interfaces,
                                const InterfaceSettings& settings, AudioManager& audio) {
  // Read from the existing mappings before they are replaced, so the rebuilt ones keep the
  // project's kind.
  const bool surround = ProjectHasSurroundMapping(project);
  auto* target = new Project();
  DeviceSetBuilder::UpdateAudioInputMappings(*target, token, interfaces, surround, audio);
  DeviceSetBuilder::UpdateAudioOutputMappings(*target, token, interfaces, surround, audio);
  DeviceSetBuilder::UpdateMidiInputMappings(*target, token, settings);
  DeviceSetBuilder::UpdateMidiOutputMappings(*target, token, settings);
  MergeOptions options;
  options.devicesAtEnd = true;
  options.skipPortMaps = true;
  ReplaceProjectContent(token, project, *target, options);
  target->Delete(token);
}
