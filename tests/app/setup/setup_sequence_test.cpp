#include "app/setup/setup_sequence.h"

#include <gtest/gtest.h>

#include "app/setup/editor_profile_list.h"
#include "app/setup/folder_settings.h"
#include "app/setup/new_project_settings.h"
#include "app/setup/recent_project_list.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/interface_settings.h"
#include "engine/settings/metronome_settings.h"
#include "app/setup/zoom_snapshots_section.h"
#include "model/arrangement/arrangement.h"
#include "tests/app/setup/fake_editor_profile.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

class SetupSequenceTest : public tarvik_test::SetupFileTest {
 protected:
  SetupRecords Records() {
    return {{L"C:\\Docs", L"", L""}, newProject_, folders_, recent_, interfaces_, preferences_, metronome_,
            snapshots_, profiles_};
  }
  SetupLoadHooks RecordingLoadHooks() {
    SetupLoadHooks hooks;
    const auto step = [this](const char* name) { return [this, name](IniFile&) { steps_.push_back(name); }; };
    hooks.colorsAndAppearance = step("appearance");
    hooks.settings = step("settings");
    hooks.foldersLoaded = [this] { steps_.push_back("folders loaded"); };
    hooks.lateSettings = step("late settings");
    hooks.exportSettings = step("export");
    hooks.favoriteFolders = step("favorites");
    hooks.interfacesLoaded = [this](const InterfaceSettings&) { steps_.push_back("interfaces"); };
    hooks.deviceSettingsChanged = [this](const EnginePreferences&, const MetronomeSettings&) {
      steps_.push_back("device settings");
    };
    hooks.controlSurfaces = step("control surfaces");
    hooks.editDialogs = step("edit dialogs");
    hooks.deliverPending = [this] { steps_.push_back("deliver"); };
    return hooks;
  }

  std::vector<std::string> steps_;
  NewProjectSettings newProject_;
  FolderSettings folders_;
  RecentProjectList recent_;
  InterfaceSettings interfaces_;
  EnginePreferences preferences_;
  MetronomeSettings metronome_;
  ZoomSnapshots snapshots_ = InitialDefaultZoomSnapshots();
  EditorProfileList profiles_{tarvik_test::NamedProfiles()};
};

TEST_F(SetupSequenceTest, LoadRunsTheStepsInOrderAndTellsOnlyWhatChanged) {
  auto setup = SetupWith("[Interfaces]\r\nAudioWaveBufferSize=256\r\n[Metronome]\r\nRollBack=1\r\n");
  LoadSetupSections(*setup, Records(), RecordingLoadHooks());
  EXPECT_EQ(steps_, (std::vector<std::string>{"appearance", "settings", "folders loaded", "late settings", "export",
                                              "favorites", "interfaces", "device settings", "control surfaces",
                                              "edit dialogs", "deliver"}));
  EXPECT_EQ(interfaces_.waveBufferSize, 256);

  // Again: the interfaces are taken again, the unchanged metronome is not told.
  steps_.clear();
  LoadSetupSections(*setup, Records(), RecordingLoadHooks());
  EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "interfaces"), 1);
  EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "device settings"), 0);
}

TEST_F(SetupSequenceTest, APartialFileChangesOnlyWhatItNames) {
  metronome_.gainBar = 300;
  recent_.Add(L"C:\\A.tvk");
  interfaces_.audioInterfaces = {L"Card"};
  snapshots_.count = 3;
  auto setup = SetupWith("[Preferences]\r\nMaxCompTakes=4\r\n");
  LoadSetupSections(*setup, Records(), {});
  EXPECT_EQ(preferences_.maxCompTakes, 4);
  EXPECT_EQ(metronome_.gainBar, 300);
  EXPECT_EQ(recent_.Entries().size(), 1u);
  EXPECT_EQ(interfaces_.audioInterfaces.size(), 1u);
  EXPECT_EQ(snapshots_.count, 3);
}

TEST_F(SetupSequenceTest, SaveWritesTheSectionsInOrder) {
  profiles_.Append();
  SetupSaveHooks hooks;
  const auto section = [](const char* name) { return [name](IniFile& setup) { setup.SetValue(name, "k", "v"); }; };
  hooks.identityColorsAndAppearance = section("Appearance");
  hooks.settings = section("Settings");
  hooks.controlSurfaces = section("Surfaces");
  hooks.favoriteFolders = section("FavoriteFolders");
  hooks.openProjects = section("OpenProjects");
  hooks.exportSettings = section("Export");
  hooks.editDialogs = section("AdjustTiming1");
  const std::string text = SavedText([&](IniFile& setup) { SaveSetupSections(setup, Records(), hooks); });
  std::vector<std::string> order;
  for (std::size_t at = text.find('['); at != std::string::npos; at = text.find("\r\n[", at + 1))
    order.push_back(text.substr(text.find('[', at) + 1, text.find(']', at) - text.find('[', at) - 1));
  EXPECT_EQ(order, (std::vector<std::string>{"Appearance", "NewProject", "Folders", "Settings", "Preferences",
                                             "Metronome", "Interfaces", "Surfaces", "FavoriteFolders",
                                             "RecentProjects", "OpenProjects", "Export", "AdjustTiming1",
                                             "ZoomSnapshots", "Editor1"}));
  EXPECT_NE(text.find("[Settings]\r\nk=v\r\nEditorCount=1\r\n"), std::string::npos);
}

}  // namespace
