#pragma once
// Importing a list of files chosen in a file dialog into a project: each
// file through ImportFileByType, the hardware definitions fitted into the
// project's devices on request, and every failure reported in one message.

#include <string>
#include <vector>

#include "app/filework/file_work_services.h"
#include "app/filework/merge_device_setup.h"
#include "core/project_lock.h"

class DatabaseObject;
struct InterfaceSettings;

struct ImportListTarget {
  DatabaseObject* project = nullptr;
  DatabaseObject* parent = nullptr;  // where the imported objects go
  const void* view = nullptr;        // marks them selected; may be null
  // With a device set-up choice the definitions and mappings of each file
  // are fitted into the project.
  const DeviceSetupChoice* deviceSetup = nullptr;
  const InterfaceSettings* interfaces = nullptr;
};

// Takes the project lock exclusively for the whole list.
void ImportFiles(const std::vector<std::wstring>& paths, const ImportListTarget& target,
                 const FileWorkServices& services);
