#include "app/plugins/scanned_plugin_set.h"

#include "core/files/file_handle.h"
#include "core/project_lock.h"
#include "model/devices/device_map.h"

void AddScannedPlugins(const DatabaseObject& root, ScannedPlugins& scanned) {
  for (const DatabaseObject* o = root.FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(&root, o)) {
    const auto& map = static_cast<const DeviceMap&>(*o);
    if (map.GetKind() == DeviceMapKind::PluginFile && !map.GetDevicePath().empty())
      scanned.Add(map.GetDevicePath(), map.GetPluginId());
  }
}

const ScannedPlugins& ScannedPluginCache::Get(const std::wstring& databasePath) {
  std::uint64_t writeTime = 0;
  {
    FileHandle file(databasePath);
    if (databasePath.empty() || !Succeeded(file.Open(kFileReadOnly)) || !Succeeded(file.GetWriteTime(&writeTime)))
      writeTime = 0;
  }
  if (read_ && databasePath == path_ && writeTime == writeTime_) return scanned_;
  read_ = true;
  path_ = databasePath;
  writeTime_ = writeTime;
  scanned_ = ScannedPlugins();
  if (writeTime == 0 || !files_.read) return scanned_;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* root = nullptr;
  if (Succeeded(files_.read(hold, databasePath, &root)) && root != nullptr) AddScannedPlugins(*root, scanned_);
  if (root != nullptr) root->Delete(hold);
  return scanned_;
}
