#include "devices/hosting/scan/instance_load_importer.h"

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"

PluginImportResult InstanceLoadImporter::Import(const std::wstring& path) {
  InstanceRequest request;
  request.path = path;
  request.key = -1;
  HostedDevice* instance = library_.CreateUnshared(request);
  PluginImportResult result;
  if (instance == nullptr) return result;
  result.failed = instance->IsFailed();
  if (!result.failed) {
    result.imported = 1;
    loaded_.push_back(path);
  }
  if (!library_.Release(instance)) result.failed = true;
  return result;
}
