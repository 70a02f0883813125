#include "app/plugins/missing_file_search.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/scan/quarantine_list.h"
#include "devices/hosting/scan/scan_log.h"

PluginIdentityCheck LoadedPluginIdentityCheck(std::wstring scanLogPath, const std::wstring& quarantineListPath) {
  QuarantineSet quarantine = quarantineListPath.empty() ? QuarantineSet() : ReadQuarantineList(quarantineListPath);
  return [log = std::move(scanLogPath), quarantine = std::move(quarantine)](const std::wstring& path,
                                                                           std::int32_t uniqueId) {
    InstanceLibrary* library = InstanceLibrary::Current();
    if (library == nullptr || quarantine.count(path) != 0) return false;
    InstanceRequest request;
    request.path = path;
    request.shellId = uniqueId;
    request.key = -1;
    ScanLogged logged(log, path);
    HostedDevice* instance = library->CreateUnshared(request);
    if (instance == nullptr) return false;
    const bool same = !instance->IsFailed() && instance->GetUniqueId() == uniqueId;
    library->Release(instance);
    return same;
  };
}
