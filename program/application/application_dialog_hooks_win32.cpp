// The dialogs behind the file operations: the sound and MIDI file pickers,
// the export settings dialog and the "Saving File" dialog, which writes
// every save of the program; the event property dialogs of the panes and
// what the object property dialogs ask of the program.

#include "program/application/application.h"
#include "program/application/program_pane_dialogs.h"
#include "program/application/program_properties_dialogs.h"
#include "program/application/window_types.h"
#include "dialogs/app/export_sound_dialog.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/app/save_progress_dialog.h"
#include "dialogs/properties/property_dialog_services.h"

FileDialogPreset& Application::FilePresets() {
  if (!filePresets_)
    filePresets_ = std::make_unique<FileDialogPreset>(folders_, GetWindowType(kFileDialogType), DocumentsPath());
  return *filePresets_;
}

void Application::InitDialogHooks() {
  FileWorkHooks& hooks = fileWork_;
  hooks.chooseSoundFile = [this](const std::wstring& title, const std::wstring& suggestion) {
    return FilePresets().SaveSound(title, suggestion).value_or(std::wstring());
  };
  hooks.chooseMidiFile = [this](const std::wstring& title, const std::wstring& suggestion) {
    return FilePresets().SaveMidiFile(title, suggestion).value_or(std::wstring());
  };
  hooks.exportDialog = &RunExportSoundDialog;
  hooks.runSaveJob = [this](SaveJob& job) { return RunSaveProgressDialog(job, TickSignal()); };
  ThePaneDialogHooks() = ProgramPaneDialogs();
  ThePropertyDialogServices() = ProgramPropertyDialogServices(
      [this]() -> FileDialogPreset& { return FilePresets(); },
      [this]() -> const InterfaceSettings& { return Interfaces(); });
}
