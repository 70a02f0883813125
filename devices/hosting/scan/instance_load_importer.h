#pragma once
// An importer that only checks that each file loads as a plug-in: an
// unshared instance is created and released again. The scanning tool and
// the scan benchmark use it; the application's import creates the device
// mappings in the same way.

#include <string>
#include <vector>

#include "devices/hosting/scan/plugin_folder_scan.h"

class InstanceLibrary;

class InstanceLoadImporter : public PluginFileImporter {
 public:
  explicit InstanceLoadImporter(InstanceLibrary& library) : library_(library) {}
  PluginImportResult Import(const std::wstring& path) override;
  // The files that loaded, in scan order.
  const std::vector<std::wstring>& Loaded() const noexcept { return loaded_; }

 private:
  InstanceLibrary& library_;
  std::vector<std::wstring> loaded_;
};
