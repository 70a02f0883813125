#include "app/filework/dropped_file_import.h"

#include "app/filework/import_file_by_type.h"
#include "app/filework/imported_tree_placement.h"
#include "core/text/text_compare.h"
#include "devices/hosting/scan/scan_log.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"

namespace {

bool HasEnding(const std::wstring& path, std::wstring_view ending) { return EndsWithIgnoringCase(path, ending); }

bool LiesInside(const DatabaseObject* object, const DatabaseObject* folder) {
  for (; object != nullptr; object = object->GetParent())
    if (object == folder) return true;
  return false;
}

bool HoldsSurroundMapping(const DatabaseObject& project) {
  for (DatabaseObject* o = project.FindFirst(ObjectType::DeviceMap); o != nullptr; o = DatabaseObject::FindNext(&project, o)) {
    const auto* map = static_cast<const DeviceMap*>(o);
    if (map->HasAudioChannels() && channel_layout::ChannelCount(map->GetOutputLayout()) > 2) return true;
  }
  return false;
}

void DropPluginLibrary(LockToken& token, const DroppedFile& drop, const DroppedFileServices& services) {
  if (drop.project == nullptr || !services.createPluginDeviceDefinitions) return;
  // The library runs in this process: like a scan, it is named in the log
  // first, and nothing is loaded when the log cannot be written.
  if (services.pluginScanLogPath.empty() || !WriteScanLog(services.pluginScanLogPath, drop.path)) return;
  auto& project = static_cast<Project&>(*drop.project);
  DatabaseObject* folder = project.GetDevicesFolder(token);
  if (LiesInside(drop.parent, folder)) folder = drop.parent;
  services.createPluginDeviceDefinitions(token, drop.path, HoldsSurroundMapping(project), *folder, drop.view);
  DeleteScanLog(services.pluginScanLogPath);
}

void DropPicture(LockToken& token, const DroppedFile& drop) {
  if (drop.project == nullptr) return;
  auto& project = static_cast<Project&>(*drop.project);
  std::wstring path = drop.path;
  if (drop.copyIntoProject && !Succeeded(project.CopyFileIntoFolder(token, path, &project))) path = drop.path;
  project.SetWindowImage(token, path);
}

void DropOtherFile(LockToken& token, const DroppedFile& drop, const DroppedFileServices& services) {
  if (drop.parent == nullptr) return;
  const ImportRequest request{drop.project, drop.copyIntoProject ? drop.parent : nullptr, true};
  DatabaseObject* root = nullptr;
  const FileStatus status = ImportFileByType(token, drop.path, request, &root, services.files.import);
  if (!Succeeded(status)) {
    if (root != nullptr) root->Delete(token);
    return;
  }
  if (root != nullptr) PlaceImportedTree(token, *root, status, *drop.parent, drop.view);
  if (status == kImportedCutShort) services.files.QueueWarning(CutShortImportText(drop.path));
}

}  // namespace

void ImportDroppedFile(LockToken& token, const DroppedFile& drop, const DroppedFileServices& services) {
  if (HasEnding(drop.path, L".dll")) {
    DropPluginLibrary(token, drop, services);
  } else if (HasEnding(drop.path, L".ini")) {
    if (services.offerSetupFile) services.offerSetupFile(drop.path);
  } else if (HasEnding(drop.path, L".png") || HasEnding(drop.path, L".jpg") || HasEnding(drop.path, L".bmp")) {
    DropPicture(token, drop);
  } else {
    DropOtherFile(token, drop, services);
  }
}
