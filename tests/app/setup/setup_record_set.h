#pragma once
// One of each settings record that the setup sections fill, as the
// application holds them at start, with test profiles.

#include "app/setup/editor_profile_list.h"
#include "app/setup/folder_settings.h"
#include "app/setup/new_project_settings.h"
#include "app/setup/recent_project_list.h"
#include "app/setup/setup_sequence.h"
#include "app/setup/zoom_snapshots_section.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/interface_settings.h"
#include "engine/settings/metronome_settings.h"
#include "model/arrangement/arrangement.h"
#include "tests/app/setup/fake_editor_profile.h"

namespace tarvik_test {

struct SetupRecordSet {
  SetupRecords View() {
    return {{L"C:\\Docs", L"C:\\Apps\\Tarvik\\", L""}, newProject, folders, recent, interfaces,
            preferences, metronome, snapshots, profiles};
  }

  NewProjectSettings newProject;
  FolderSettings folders;
  RecentProjectList recent;
  InterfaceSettings interfaces;
  EnginePreferences preferences;
  MetronomeSettings metronome;
  ZoomSnapshots snapshots = InitialDefaultZoomSnapshots();
  EditorProfileList profiles{NamedProfiles()};
};

}  // namespace tarvik_test
