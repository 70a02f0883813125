#include "app/setup/setup_sequence.h"

#include "app/setup/editor_profile_list.h"
#include "app/setup/engine_preferences_section.h"
#include "app/setup/folder_settings.h"
#include "app/setup/interface_settings_section.h"
#include "app/setup/metronome_section.h"
#include "app/setup/new_project_settings.h"
#include "app/setup/recent_project_list.h"
#include "app/setup/zoom_snapshots_section.h"
#include "core/setup/ini_file.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/interface_settings.h"
#include "engine/settings/metronome_settings.h"
#include "model/arrangement/arrangement.h"

namespace {

void Run(const SetupStep& step, IniFile& setup) {
  if (step) step(setup);
}

void Run(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

bool LoadSetupSections(IniFile& setup, const SetupRecords& records, const SetupLoadHooks& hooks) {
  const PlaceholderFolders& places = records.placeholders;
  Run(hooks.colorsAndAppearance, setup);
  records.newProject.Load(setup, places);
  Run(hooks.settings, setup);
  records.folders.Load(setup, places);
  Run(hooks.foldersLoaded);
  Run(hooks.lateSettings, setup);
  Run(hooks.exportSettings, setup);
  Run(hooks.favoriteFolders, setup);
  records.recentProjects.Load(setup, places);
  InterfaceSettings interfaces = records.interfaces;
  if (LoadInterfaceSettings(setup, interfaces)) {
    records.interfaces = interfaces;
    if (hooks.interfacesLoaded) hooks.interfacesLoaded(records.interfaces);
  }
  bool deviceSettingsChanged = LoadEnginePreferences(setup, records.preferences);
  deviceSettingsChanged |= LoadMetronomeSettings(setup, places, records.metronome);
  if (deviceSettingsChanged && hooks.deviceSettingsChanged)
    hooks.deviceSettingsChanged(records.preferences, records.metronome);
  Run(hooks.controlSurfaces, setup);
  Run(hooks.editDialogs, setup);
  LoadZoomSnapshots(setup, records.zoomSnapshots);
  LoadEditorProfiles(setup, records.editorProfiles);
  Run(hooks.deliverPending);
  return true;
}

bool SaveSetupSections(IniFile& setup, const SetupRecords& records, const SetupSaveHooks& hooks) {
  const PlaceholderFolders& places = records.placeholders;
  Run(hooks.identityColorsAndAppearance, setup);
  records.newProject.Save(setup, places);
  records.folders.Save(setup, places);
  Run(hooks.settings, setup);
  SaveEnginePreferences(setup, records.preferences);
  SaveMetronomeSettings(setup, places, records.metronome);
  SaveInterfaceSettings(setup, records.interfaces);
  Run(hooks.controlSurfaces, setup);
  Run(hooks.favoriteFolders, setup);
  records.recentProjects.Save(setup, places);
  Run(hooks.openProjects, setup);
  Run(hooks.exportSettings, setup);
  Run(hooks.editDialogs, setup);
  SaveZoomSnapshots(setup, records.zoomSnapshots);
  records.editorProfiles.Save(setup);
  return true;
}
