#pragma once
// The program's file pickers (windows tree), one per kind of file: each
// sets up the shared "File Dialog" window from its plan, runs it modally
// (over the owner when given) and, on OK, keeps the folder the user ended
// in as the browse folder of its kind. The result is empty when the user
// cancelled, chose nothing or no dialog could be made.

#include <optional>
#include <string>
#include <vector>

#include "dialogs/app/file_dialog_plan.h"

class FolderSettings;
class WindowBase;
class WindowClassRecord;

using ChosenPath = std::optional<std::wstring>;
using ChosenPaths = std::optional<std::vector<std::wstring>>;

class FileDialogPreset {
 public:
  // fileDialogType makes the shared dialog; the documents folder is the
  // start of the dialogs without a folder of their own.
  FileDialogPreset(FolderSettings& folders, WindowClassRecord* fileDialogType, std::wstring documentsFolder);

  ChosenPath OpenProject();
  ChosenPath SaveProject(const std::wstring& title, const std::wstring& path);
  ChosenPath SaveProjectTemplate(const std::wstring& title, const std::wstring& path);
  ChosenPath SaveTrackTemplate(const std::wstring& title, const std::wstring& path);
  ChosenPaths ImportMedia();
  ChosenPath OpenSound(WindowBase* owner, const std::wstring& title, const std::wstring& path);
  ChosenPath SaveSound(const std::wstring& title, const std::wstring& path);
  ChosenPath SaveMidiFile(const std::wstring& title, const std::wstring& path);
  ChosenPaths ImportPlugins();
  ChosenPath OpenPlugin(WindowBase* owner, const std::wstring& title, const std::wstring& path);
  ChosenPath ImportHardwareDefinition(WindowBase* owner);
  ChosenPaths LoadPluginPresets();
  ChosenPath LoadPluginPreset();
  ChosenPath LoadPresetFile(WindowBase* owner, const std::wstring& path, std::int32_t kind);
  ChosenPath SavePresetFile(WindowBase* owner, const std::wstring& path, std::int32_t kind);
  ChosenPath LoadSetup();
  ChosenPath SaveSetup();
  ChosenPath LoadColorTheme();
  ChosenPath SaveColorTheme();
  ChosenPath LoadNoteMap();
  ChosenPath SaveNoteMap();
  ChosenPath LoadImage(WindowBase* owner, const std::wstring& path);
  ChosenPath LoadGuide(WindowBase* owner, const std::wstring& path);
  ChosenPath SaveReport(WindowBase* owner, const std::wstring& path);

  // Any preset by its kind: the chosen paths (one unless it opens several).
  ChosenPaths Run(FilePreset preset, const FileDialogRequest& request, WindowBase* owner);

 private:
  ChosenPath RunOne(FilePreset preset, const FileDialogRequest& request, WindowBase* owner);

  FolderSettings& folders_;
  WindowClassRecord* type_;
  std::wstring documentsFolder_;
};
