#pragma once
// A file dropped from the shell onto a project's object list or browser:
// plug-in libraries become device definitions, a setup file of the program
// is offered to be applied (after the drop), pictures become the project
// window's picture, anything else is imported by its type under the drop
// target.

#include <functional>
#include <string>

#include "app/filework/file_work_services.h"
#include "core/project_lock.h"

class DatabaseObject;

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
  // Takes a dropped ".ini" file to be offered to the user once the drop's
  // hold of the lock is over (SetupFileOffers::Add).
  std::function<void(const std::wstring& path)> offerSetupFile;
};

struct DroppedFile {
  DatabaseObject* project = nullptr;  // may be null
  DatabaseObject* parent = nullptr;   // the drop target
  std::wstring path;
  bool copyIntoProject = false;
  const void* view = nullptr;
};

// Runs inside the caller's exclusive hold, so it asks the user nothing;
// shows nothing on failure.
void ImportDroppedFile(LockToken& token, const DroppedFile& drop, const DroppedFileServices& services);
