#include "app/filework/hardware_definition_import.h"

#include "app/filework/import_files.h"
#include "core/project_lock.h"
#include "model/project/project.h"

void ImportHardwareDefinitionFiles(const std::vector<std::wstring>& paths, Project& project,
                                   const DeviceSetupChoice& choice, const InterfaceSettings& interfaces,
                                   const FileWorkServices& services) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  if (DatabaseObject* devices = project.GetDevicesFolder(hold))
    ImportFiles(paths, ImportListTarget{&project, devices, nullptr, &choice, &interfaces}, services);
}
