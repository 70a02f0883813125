#pragma once
// The order in which the application's setup is read from and written to
// the setup file. The sections of the settings records below are read and
// written here; the steps that belong to other owners (colours, appearance,
// [Settings], [Export], favourite folders, open projects, control surfaces,
// the edit dialogs) are the hooks, called at their place in the order.

#include <functional>

#include "app/setup/path_placeholders.h"

class EditorProfileList;
class FolderSettings;
class IniFile;
struct NewProjectSettings;
class RecentProjectList;
struct EnginePreferences;
struct InterfaceSettings;
struct MetronomeSettings;
struct ZoomSnapshots;

// The settings records the application owns.
struct SetupRecords {
  PlaceholderFolders placeholders;
  NewProjectSettings& newProject;
  FolderSettings& folders;
  RecentProjectList& recentProjects;
  InterfaceSettings& interfaces;
  EnginePreferences& preferences;
  MetronomeSettings& metronome;
  ZoomSnapshots& zoomSnapshots;
  EditorProfileList& editorProfiles;
};

using SetupStep = std::function<void(IniFile&)>;

struct SetupLoadHooks {
  SetupStep colorsAndAppearance;    // before [NewProject]
  SetupStep settings;               // [Settings] up to DragScrollPixPerSec
  std::function<void()> foldersLoaded;
  SetupStep lateSettings;           // [Settings] SeqUndoLevels and GuideFile
  SetupStep exportSettings;
  SetupStep favoriteFolders;
  // The [Interfaces] section named something: the settings now in force.
  std::function<void(const InterfaceSettings&)> interfacesLoaded;
  // The preferences or the metronome changed.
  std::function<void(const EnginePreferences&, const MetronomeSettings&)> deviceSettingsChanged;
  SetupStep controlSurfaces;
  SetupStep editDialogs;
  std::function<void()> deliverPending;
};

struct SetupSaveHooks {
  SetupStep identityColorsAndAppearance;  // before [NewProject]
  SetupStep settings;                     // [Settings]
  SetupStep controlSurfaces;
  SetupStep favoriteFolders;
  SetupStep openProjects;
  SetupStep exportSettings;
  SetupStep editDialogs;
};

// Always true. A key that is missing never resets a member.
bool LoadSetupSections(IniFile& setup, const SetupRecords& records, const SetupLoadHooks& hooks);
// Always true; the file was emptied before.
bool SaveSetupSections(IniFile& setup, const SetupRecords& records, const SetupSaveHooks& hooks);
