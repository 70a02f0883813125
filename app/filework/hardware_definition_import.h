#pragma once
// Import Hardware Definition's import: the files go into the project's
// Devices folder, each one's definitions and mappings fitted into the
// project's devices with the ports and channels the user chose.

#include <string>
#include <vector>

#include "app/filework/file_work_services.h"
#include "app/filework/merge_device_setup.h"

class Project;
struct InterfaceSettings;

// Holds the project lock exclusively from finding the folder (made when the
// project has none) to the end of the import.
void ImportHardwareDefinitionFiles(const std::vector<std::wstring>& paths, Project& project,
                                   const DeviceSetupChoice& choice, const InterfaceSettings& interfaces,
                                   const FileWorkServices& services);
