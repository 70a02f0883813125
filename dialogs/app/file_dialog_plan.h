#pragma once
// How each kind of file is picked: the title, the file types offered, the
// default extension, open, open several or save, the folder the dialog
// starts in with the initial name, and the browse folder that remembers
// where the user ended. One plan per preset; the presets run it in the
// shared file dialog.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/setup/folder_settings.h"

enum class FileFilterList {
  Project, Media, Sound, Midi, Plugin, DeviceDefinition, Preset, Program, Bank, SysEx, Setup, Image, Markdown, Text,
};

// Descriptions and patterns alternating, "All Files (*.*)" last.
std::vector<std::wstring> FileFilterStrings(FileFilterList list);

enum class FileDialogMode { Open, OpenSeveral, Save };

enum class FilePreset {
  OpenProject,
  SaveProject,
  SaveProjectTemplate,
  SaveTrackTemplate,
  ImportMedia,
  OpenSound,
  SaveSound,
  SaveMidiFile,
  ImportPlugins,
  OpenPlugin,
  ImportHardwareDefinition,
  LoadPluginPresets,
  LoadPluginPreset,
  LoadPresetFile,
  SavePresetFile,
  LoadSetup,
  SaveSetup,
  LoadColorTheme,
  SaveColorTheme,
  LoadNoteMap,
  SaveNoteMap,
  LoadImage,
  LoadGuide,
  SaveReport,
};
inline constexpr int kFilePresetCount = 24;

// What the caller gives: the title of the presets that take one (already
// formatted), the current path of those that take one, and the kind of
// the preset object for the preset-file presets (6 SysEx, 7 program, else
// bank).
struct FileDialogRequest {
  std::wstring title;
  std::wstring path;
  std::int32_t presetKind = 0;
};

struct FileDialogPlan {
  std::wstring title;
  FileFilterList filterList = FileFilterList::Project;
  int filterIndex = 0;
  std::wstring defaultExtension;  // without the dot; may be empty
  FileDialogMode mode = FileDialogMode::Open;
  std::wstring folder;
  std::wstring fileName;
  std::optional<FolderPath> remembered;  // none: the folder is not kept
  bool remembersFilter = false;          // the media filter index too
};

// The documents folder is where the setup, colour theme, note map and
// report dialogs start without a folder of their own.
FileDialogPlan PlanFileDialog(FilePreset preset, const FileDialogRequest& request, const FolderSettings& folders,
                              const std::wstring& documentsFolder);

// After OK: the folder the dialog ended in (and the filter chosen) into
// the browse folder of the plan. A relative folder is not kept.
void RememberFileDialogEnd(const FileDialogPlan& plan, const std::wstring& folder, int filterIndex,
                           FolderSettings& folders);
