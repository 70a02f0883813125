#pragma once
// A file dropped from the shell onto a project's object list or browser:
// plug-in libraries become device definitions, a setup file of the program
// may be applied, pictures become the project window's picture, anything
// else is imported by its type under the drop target.

#include <functional>
#include <string>

#include "app/filework/file_work_services.h"
#include "core/project_lock.h"

class DatabaseObject;
class IniFile;

struct DroppedFileServices {
  FileWorkServices files;
  // Makes the device definitions of a plug-in library in the folder
  // (surround variants on request).
  std::function<void(LockToken& token, const std::wstring& path, bool surround, DatabaseObject& folder,
                     const void* view)>
      createPluginDeviceDefinitions;
  // The log that names the library being loaded, so that a crash inside
  // it quarantines it at the next start; empty: no library is loaded.
  std::wstring pluginScanLogPath;
  // Asks the user whether the setup file is to be applied.
  std::function<bool(const std::wstring& path)> confirmSetupFile;
  // Loads the settings and the window layout stored in the setup file.
  std::function<void(IniFile& setup)> applySetupFile;
};

struct DroppedFile {
  DatabaseObject* project = nullptr;  // may be null
  DatabaseObject* parent = nullptr;   // the drop target
  std::wstring path;
  bool copyIntoProject = false;
  const void* view = nullptr;
};

// Runs inside the caller's exclusive hold; shows nothing on failure.
void ImportDroppedFile(LockToken& token, const DroppedFile& drop, const DroppedFileServices& services);
