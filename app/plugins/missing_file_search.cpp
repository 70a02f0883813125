#include "app/plugins/missing_file_search.h"

#include <utility>

#include "core/files/directory_search.h"
#include "core/files/path_utils.h"
#include "devices/hosting/scan/plugin_folder_scan.h"
#include "model/devices/device_map.h"
#include "model/objects/database_object.h"
#include "model/sounds/sound.h"

namespace {

// Binds the mappings waiting for this file name that the check confirms;
// they leave the set, the others keep waiting for a later file.
void BindFoundPluginFile(PendingPluginFiles& pending, const std::wstring& name, const std::wstring& path,
                         const PluginIdentityCheck& check) {
  auto [first, last] = pending.equal_range(name);
  if (first == last || !check) return;
  std::map<std::int32_t, bool> verdicts;  // one probe per unique id
  for (auto at = first; at != last;) {
    DeviceMap& map = *at->second;
    const std::int32_t id = map.GetPluginId();
    auto verdict = verdicts.find(id);
    if (verdict == verdicts.end()) verdict = verdicts.emplace(id, check(path, id)).first;
    if (!verdict->second) {
      ++at;
      continue;
    }
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      map.SetPluginFile(hold, path, id, map.GetIndex());
    }
    at = pending.erase(at);
  }
}

}  // namespace

bool IsMissingPluginMapping(const DatabaseObject& object) {
  if (object.GetType() != ObjectType::DeviceMap) return false;
  const auto& map = static_cast<const DeviceMap&>(object);
  return map.GetKind() == DeviceMapKind::PluginFile && map.IsMissing() && map.GetPluginFileName().size() > 4;
}

void CollectMissingPluginFiles(const DatabaseObject& root, PendingPluginFiles& pending) {
  for (const DatabaseObject* at = &root; at != nullptr; at = DatabaseObject::NextInPreOrder(&root, at)) {
    if (!IsMissingPluginMapping(*at)) continue;
    auto* map = static_cast<DeviceMap*>(const_cast<DatabaseObject*>(at));
    pending.emplace(map->GetPluginFileName(), map);
  }
}

void SearchFolderForPluginFiles(LockToken& token, PendingPluginFiles& pending, const std::wstring& folder, int depth,
                                const PluginIdentityCheck& check) {
  if (pending.empty()) return;
  std::vector<std::wstring> subfolders;
  DirectorySearch search;
  for (bool found = search.First(folder, L"*"); found && !pending.empty(); found = search.Next()) {
    const std::wstring& name = search.GetName();
    if (search.IsDirectory())
      subfolders.push_back(JoinPath(folder, name));
    else if (IsPluginFileName(name))
      BindFoundPluginFile(pending, name, JoinPath(folder, name), check);
  }
  if (depth >= kMissingPluginSearchDepth) return;
  for (const std::wstring& subfolder : subfolders) {
    if (pending.empty()) break;
    SearchFolderForPluginFiles(token, pending, subfolder, depth + 1, check);
  }
}

void SearchMissingPluginFiles(LockToken& token, DatabaseObject& root, const std::vector<std::wstring>& scanFolders,
                              const PluginIdentityCheck& check) {
  PendingPluginFiles pending;
  CollectMissingPluginFiles(root, pending);
  for (const std::wstring& folder : scanFolders) {
    if (pending.empty()) break;
    SearchFolderForPluginFiles(token, pending, folder, 0, check);
  }
}

void SearchMissingPluginFilesInFolder(const std::vector<DatabaseObject*>& objects, const std::wstring& folder,
                                      const PluginIdentityCheck& check) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  PendingPluginFiles pending;
  for (DatabaseObject* object : objects)
    if (object != nullptr && IsMissingPluginMapping(*object))
      pending.emplace(static_cast<DeviceMap*>(object)->GetPluginFileName(), static_cast<DeviceMap*>(object));
  SearchFolderForPluginFiles(hold, pending, folder, 0, check);
}

void SearchMissingSoundFilesInFolder(const std::vector<DatabaseObject*>& objects, const std::wstring& folder) {
  std::vector<std::wstring> files;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    DirectorySearch search;
    for (bool found = search.First(folder, L"*"); found; found = search.Next())
      if (!search.IsDirectory()) files.push_back(search.GetName());
  }
  for (const std::wstring& name : files) {
    for (DatabaseObject* object : objects) {
      if (object == nullptr || object->GetType() != ObjectType::Sound || !object->IsMissing()) continue;
      auto& sound = static_cast<Sound&>(*object);
      if (GetFileNamePart(sound.GetFilePath()) != name) continue;
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      sound.SetFilePath(hold, JoinPath(folder, name));
      (void)sound.LoadFile(hold);
    }
  }
}
