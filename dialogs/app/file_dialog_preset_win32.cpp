/*
 * Runs every file picker through one shared dialog window. The public methods pack their arguments
 * into a request and call Run, or RunOne where a single path is wanted. Run gets the plan for the
 * preset, copies it into the dialog, shows it modally and, after a confirmed choice, passes the
 * final folder and filter to the folder settings. Since the window is reused, its fields hold the
 * previous picker's values until Run sets them.
 */
#include "dialogs/app/file_dialog_preset.h"

#include "app/setup/folder_settings.h"
#include "gui/windows/common_file_dialog.h"
#include "gui/windows/window_class_record.h"

namespace {

// The type's first window, else a new one (the window list owns it).
CommonFileDialog* SharedDialog(WindowClassRecord* type) {
  // Without a type there is no dialog. The cast also gives null when the window is missing or of
  // another class, and Run reports both like a cancelled dialog.
  if (type == nullptr) return nullptr;
  WindowBase* window = type->Windows().IsEmpty() ? type->Create() : type->Windows().First();
  return dynamic_cast<CommonFileDialog*>(window);
}

}  // namespace

// The settings are held by reference and the type by pointer, so both must outlive this object;
// the documents folder is held as its own string.
FileDialogPreset::FileDialogPreset(FolderSettings& folders, WindowClassRecord* fileDialogType,
                                   std::wstring documentsFolder)
    : folders_(folders), type_(fileDialogType), documentsFolder_(std::move(documentsFolder)) {}

// The plan is made once and used on both sides of the modal call, so the folder is stored under
// the setting that belongs to the preset shown.
ChosenPaths FileDialogPreset::Run(FilePreset preset, const FileDialogRequest& request, WindowBase* owner) {
  CommonFileDialog* dialog = SharedDialog(type_);
  if (dialog == nullptr) return std::nullopt;
  const FileDialogPlan plan = PlanFileDialog(preset, request, folders_, documentsFolder_);
  // Each field is assigned on every run, even when the plan's value is empty; otherwise a file
  // name or the multiple selection of an earlier picker would carry over.
  dialog->title = plan.title;
  dialog->SetFilters(FileFilterStrings(plan.filterList), plan.filterIndex);
  dialog->directory = plan.folder;
  dialog->fileName = plan.fileName;
  dialog->defaultExtension = plan.defaultExtension;
  // A plan in Open mode sets both flags to false, which gives a plain single selection.
  dialog->multipleSelection = plan.mode == FileDialogMode::OpenSeveral;
  dialog->saveDialog = plan.mode == FileDialogMode::Save;
  // Any result but 1 counts as cancelled and leaves the folder settings untouched.
  if (RunModalDialog(*dialog, owner) != 1) return std::nullopt;
  ChosenPaths chosen = dialog->GetSelectedPaths();
  // The directory is read back from the dialog, not from the plan, because it is where the user
  // ended that counts. Without chosen paths nothing is remembered.
  if (chosen) RememberFileDialogEnd(plan, dialog->directory, dialog->FilterIndex(), folders_);
  return chosen;
}

ChosenPath FileDialogPreset::RunOne(FilePreset preset, const FileDialogRequest& request, WindowBase* owner) {
  ChosenPaths chosen = Run(preset, request, owner);
  if (!chosen) return std::nullopt;
  // Relies on a present result holding at least one path, since front() on an empty vector is
  // undefined.
  return chosen->front();
}

// The empty request is enough because this preset's row has its own title and takes no path.
ChosenPath FileDialogPreset::OpenProject() { return RunOne(FilePreset::OpenProject, {}, nullptr); }
// The braces fill title and path in the order of FileDialogRequest; presetKind keeps its default
// 0.
ChosenPath FileDialogPreset::SaveProject(const std::wstring& title, const std::wstring& path) {
  return RunOne(FilePreset::SaveProject, {title, path}, nullptr);
}
ChosenPath FileDialogPreset::SaveProjectTemplate(const std::wstring& title, const std::wstring& path) {
  return RunOne(FilePreset::SaveProjectTemplate, {title, path}, nullptr);
}
ChosenPath FileDialogPreset::SaveTrackTemplate(const std::wstring& title, const std::wstring& path) {
  return RunOne(FilePreset::SaveTrackTemplate, {title, path}, nullptr);
}
// Uses Run directly, as its plan opens several files and RunOne would drop all but the first.
ChosenPaths FileDialogPreset::ImportMedia() { return Run(FilePreset::ImportMedia, {}, nullptr); }
ChosenPath FileDialogPreset::OpenSound(WindowBase* owner, const std::wstring& title, const std::wstring& path) {
  return RunOne(FilePreset::OpenSound, {title, path}, owner);
}
ChosenPath FileDialogPreset::SaveSound(const std::wstring& title, const std::wstring& path) {
  return RunOne(FilePreset::SaveSound, {title, path}, nullptr);
}
ChosenPath FileDialogPreset::SaveMidiFile(const std::wstring& title, const std::wstring& path) {
  return RunOne(FilePreset::SaveMidiFile, {title, path}, nullptr);
}
ChosenPaths FileDialogPreset::ImportPlugins() { return Run(FilePreset::ImportPlugins, {}, nullptr); }
ChosenPath FileDialogPreset::OpenPlugin(WindowBase* owner, const std::wstring& title, const std::wstring& path) {
  return RunOne(FilePreset::OpenPlugin, {title, path}, owner);
}
ChosenPath FileDialogPreset::ImportHardwareDefinition(WindowBase* owner) {
  return RunOne(FilePreset::ImportHardwareDefinition, {}, owner);
}
ChosenPaths FileDialogPreset::LoadPluginPresets() { return Run(FilePreset::LoadPluginPresets, {}, nullptr); }
ChosenPath FileDialogPreset::LoadPluginPreset() { return RunOne(FilePreset::LoadPluginPreset, {}, nullptr); }
// The title stays empty because the row or the preset kind supplies it; kind then decides between
// SysEx, program and bank files.
ChosenPath FileDialogPreset::LoadPresetFile(WindowBase* owner, const std::wstring& path, std::int32_t kind) {
  return RunOne(FilePreset::LoadPresetFile, {{}, path, kind}, owner);
}
ChosenPath FileDialogPreset::SavePresetFile(WindowBase* owner, const std::wstring& path, std::int32_t kind) {
  return RunOne(FilePreset::SavePresetFile, {{}, path, kind}, owner);
}
ChosenPath FileDialogPreset::LoadSetup() { return RunOne(FilePreset::LoadSetup, {}, nullptr); }
ChosenPath FileDialogPreset::SaveSetup() { return RunOne(FilePreset::SaveSetup, {}, nullptr); }
ChosenPath FileDialogPreset::LoadColorTheme() { return RunOne(FilePreset::LoadColorTheme, {}, nullptr); }
ChosenPath FileDialogPreset::SaveColorTheme() { return RunOne(FilePreset::SaveColorTheme, {}, nullptr); }
ChosenPath FileDialogPreset::LoadNoteMap() { return RunOne(FilePreset::LoadNoteMap, {}, nullptr); }
ChosenPath FileDialogPreset::SaveNoteMap() { return RunOne(FilePreset::SaveNoteMap, {}, nullptr); }
// The path gives both the start folder and the initial file name; without a directory in it the
// remembered image folder is used.
ChosenPath FileDialogPreset::LoadImage(WindowBase* owner, const std::wstring& path) {
  return RunOne(FilePreset::LoadImage, {{}, path}, owner);
}
ChosenPath FileDialogPreset::LoadGuide(WindowBase* owner, const std::wstring& path) {
  return RunOne(FilePreset::LoadGuide, {{}, path}, owner);
}
ChosenPath FileDialogPreset::SaveReport(WindowBase* owner, const std::wstring& path) {
  return RunOne(FilePreset::SaveReport, {{}, path}, owner);
}
