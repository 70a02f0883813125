#pragma once
// The editors' sound commands: save a sound to its file, save it under a
// new file, export it or its selection into another sound file. The file
// and export dialogs and the saving dialog are the application's; failures
// are queued as one error message each.

#include <functional>
#include <string>

#include "app/filework/file_work_services.h"
#include "app/filework/sound_export_copy.h"
#include "app/saving/save_job.h"
#include "core/refs/object_ref.h"

class Sound;

struct SoundSavingServices {
  FileWorkServices files;
  // The save-file dialog for sounds (title, suggested path); empty: cancelled.
  std::function<std::wstring(const std::wstring& title, const std::wstring& suggestion)> chooseSoundFile;
  // The export dialog with the settings preselected; it stores the user's
  // choice into them and is true for "Export...".
  std::function<bool(const std::wstring& caption, std::int32_t soundBits, SoundExportSettings& settings)> exportDialog;
  // Runs the saving dialog over the job. None: the job is written here.
  SaveJobRunner runSaveJob;
  // Where exports are suggested ([Folders] MediaBrowsePath).
  std::wstring mediaBrowsePath;
  // The [Export] settings, read and stored back by the export dialog.
  SoundExportSettings* exportSettings = nullptr;
};

void SaveSound(const ObjectRef& sound, const SoundSavingServices& services);
void SaveSoundAs(const ObjectRef& sound, const SoundSavingServices& services);
void ExportSoundToFile(const ObjectRef& sound, bool selectionOnly, const SoundSavingServices& services);
