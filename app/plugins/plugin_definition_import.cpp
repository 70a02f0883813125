// Loading plug-in files for their definitions: shell plug-ins, bridge stubs,
// and the "Import Plugin..." command's report.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include "app/plugins/plugin_device_definition.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/scan/scan_log.h"
#include "model/devices/device_map.h"
#include "model/objects/database_object.h"

namespace {

HostedDevice* LoadUnsharedPlugin(InstanceLibrary& library, const std::wstring& path, std::int32_t shellId) {
  InstanceRequest request;
  request.path = path;
  request.shellId = shellId;
  request.key = -1;
  return library.CreateUnshared(request);
}

bool IsX86Image(const std::wstring& path) {
  FileHandle file(path);
  return file.GetImageMachine() == 1;
}

}  // namespace

std::int32_t CreatePluginDeviceDefinitions(LockToken& token, const std::wstring& path, bool skipBridgeStubs,
                                           const PluginDefinitionOptions& options, DatabaseObject& folder,
                                           const void* view, bool* failed) {
  if (failed != nullptr) *failed = false;
  InstanceLibrary* library = InstanceLibrary::Current();
  if (library == nullptr) return 0;
  HostedDevice* instance = LoadUnsharedPlugin(*library, path, 0);
  if (instance == nullptr) return 0;
  std::int32_t count = 0;
  bool lastFailed = instance->IsFailed();
  if (!lastFailed && !(skipBridgeStubs && instance->IsBridged())) {
    if (instance->IsShell()) {
      for (std::int32_t id = instance->GetNextShellPlugin(); id != 0; id = instance->GetNextShellPlugin()) {
        HostedDevice* sub = LoadUnsharedPlugin(*library, path, id);
        if (sub == nullptr) continue;
        lastFailed = sub->IsFailed();
        if (!lastFailed && BuildPluginDeviceDefinition(token, *sub, id, options, folder, view)) ++count;
        if (!library->Release(sub)) lastFailed = true;
        if (lastFailed) break;
      }
    } else if (BuildPluginDeviceDefinition(token, *instance, instance->GetUniqueId(), options, folder, view)) {
      count = 1;
    }
    lastFailed = lastFailed || instance->IsFailed();
  }
  if (!library->Release(instance)) lastFailed = true;
  if (failed != nullptr) *failed = lastFailed;
  return count;
}

bool ProjectHasSurroundMapping(const DatabaseObject& project) {
  for (const DatabaseObject* at = project.FindFirst(ObjectType::DeviceMap); at != nullptr;
       at = DatabaseObject::FindNext(&project, at)) {
    const auto& map = static_cast<const DeviceMap&>(*at);
    if (map.HasAudioChannels() && LayoutChannels(map.GetOutputLayout()) > 2) return true;
  }
  return false;
}

std::wstring PluginImportFailureText(std::int32_t failures, std::int32_t files, std::int32_t x86,
                                     const std::wstring& firstFailedName) {
  if (failures <= 0) return std::wstring();
  std::wstring text;
  if (failures == 1)
    text = fmt::format(L"Could not open plugin '{}'.", firstFailedName);
  else if (failures < files)
    text = fmt::format(L"Could not open {} out of {} plugins.", failures, files);
  else
    text = fmt::format(L"Could not open any of the {} plugins.", failures);
  if (x86 <= 0) return text;
  text += L"\n\n";
  if (failures == 1)
    text += L"The plugin is not x64 compatible.";
  else if (x86 == failures)
    text += L"The plugins are not x64 compatible.";
  else if (x86 == 1)
    text += L"One of the plugins is not x64 compatible.";
  else
    text += fmt::format(L"{} of the plugins are not x64 compatible.", x86);
  return text;
}

void ImportPluginFiles(const std::vector<std::wstring>& paths, DatabaseObject& folder, const void* view,
                       const std::function<void(const std::wstring&)>& report, const std::wstring& scanLogPath) {
  DatabaseObject* project = folder.GetProject();
  if (project == nullptr) return;
  std::int32_t failures = 0, x86 = 0;
  std::wstring firstFailed;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    for (const std::wstring& path : paths) {
      PluginDefinitionOptions options;
      options.numberDuplicates = true;
      options.surroundVariants = ProjectHasSurroundMapping(*project);
      std::int32_t made = 0;
      {
        ScanLogged logged(scanLogPath, path);
        made = CreatePluginDeviceDefinitions(hold, path, false, options, folder, view, nullptr);
      }
      if (made != 0) continue;
      if (failures++ == 0) firstFailed = path;
      if (IsX86Image(path)) ++x86;
    }
  }
  if (failures > 0 && report)
    report(PluginImportFailureText(failures, std::int32_t(paths.size()), x86, GetFileNamePart(firstFailed)));
}
