#pragma once
// The plug-in scan's importer into the plug-in database: every plug-in file
// the scan hands over becomes definitions and mappings (stereo and surround
// variants) in the database tree, in folders that mirror the scanned
// sub-folders; a file the database already maps is skipped.

#include <string>
#include <vector>

#include "app/plugins/plugin_device_definition.h"
#include "devices/hosting/scan/plugin_folder_scan.h"

class DatabaseObject;

class PluginDatabaseImporter : public PluginFileImporter {
 public:
  // database: the root of the database tree (a Project).
  explicit PluginDatabaseImporter(DatabaseObject& database);

  PluginImportResult Import(const std::wstring& path) override;
  bool AlreadyImported(const std::wstring& path) override;
  void EnterFolder(const std::wstring& name) override;
  void LeaveFolder() override;

  PluginDefinitionOptions options;

 private:
  DatabaseObject& database_;
  std::vector<DatabaseObject*> folders_;  // the mirrored folders entered
};
