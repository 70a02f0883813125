#pragma once
// The set of plug-ins the scan found, as the plug-in database lists them:
// the file and unique id of each plug-in file mapping. The cache reads the
// database file again whenever its last-write time changed.

#include <cstdint>
#include <string>

#include "app/plugins/plugin_database.h"
#include "devices/hosting/instances/plugin_load_gate.h"

class DatabaseObject;

void AddScannedPlugins(const DatabaseObject& root, ScannedPlugins& scanned);

class ScannedPluginCache {
 public:
  explicit ScannedPluginCache(ProjectTreeFiles files = ProjectTreeFiles::Standard()) : files_(std::move(files)) {}

  // The plug-ins of the database file; none when it cannot be read.
  const ScannedPlugins& Get(const std::wstring& databasePath);

 private:
  ProjectTreeFiles files_;
  std::wstring path_;
  std::uint64_t writeTime_ = 0;
  bool read_ = false;
  ScannedPlugins scanned_;
};
