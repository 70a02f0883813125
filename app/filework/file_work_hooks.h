#pragma once
// The pieces of other parts of the program that the file operations call:
// the status texts of the project-file saving, the plug-in database, the
// object copier, and the dialogs. The application keeps one set; each owner
// fills its hooks, and an empty hook leaves its step out.

#include <functional>
#include <string>

#include "app/filework/sound_export_copy.h"
#include "app/filework/sound_saving.h"
#include "core/files/file_status.h"
#include "core/project_lock.h"

class DatabaseObject;
class Preset;

struct FileWorkHooks {
  std::function<void(std::wstring& message, FileStatus status)> appendStatusText;
  std::function<void(std::wstring_view prefix, const std::wstring& path, FileStatus status)> reportFileFailure;
  std::function<void(LockToken& token, DatabaseObject& root)> searchMissingPluginFiles;
  std::function<void(LockToken& token, Preset& bank, int programCount)> createProgramPresets;
  std::function<void(LockToken& token, const std::wstring& path, bool surround, DatabaseObject& folder,
                     const void* view)>
      createPluginDeviceDefinitions;
  std::function<void(LockToken& token, DatabaseObject& source, DatabaseObject& target)> copyTree;
  std::function<bool(const std::wstring& path)> confirmSetupFile;
  std::function<std::wstring(const std::wstring& title, const std::wstring& suggestion)> chooseSoundFile;
  std::function<std::wstring(const std::wstring& title, const std::wstring& suggestion)> chooseMidiFile;
  std::function<bool(const std::wstring& caption, std::int32_t soundBits, SoundExportSettings& settings)> exportDialog;
  SaveJobRunner runSaveJob;
};
