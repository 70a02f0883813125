#include "app/setup/setup_sequence.h"

#include <gtest/gtest.h>

#include "tests/app/setup/fake_editor_profile.h"
#include "tests/app/setup/setup_file_fixture.h"
#include "tests/app/setup/setup_record_set.h"

namespace {

class SetupSequenceTest : public tarvik_test::SetupFileTest {
 protected:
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
  tarvik_test::SetupRecordSet records_;
};

TEST_F(SetupSequenceTest, LoadRunsTheStepsInOrderAndTellsOnlyWhatChanged) {
  auto setup = SetupWith("[Interfaces]\r\nAudioWaveBufferSize=256\r\n[Metronome]\r\nRollBack=0\r\n");
  LoadSetupSections(*setup, records_.View(), RecordingLoadHooks());
  EXPECT_EQ(steps_, (std::vector<std::string>{"appearance", "settings", "folders loaded", "late settings", "export",
                                              "favorites", "interfaces", "device settings", "control surfaces",
                                              "edit dialogs", "deliver"}));
  EXPECT_EQ(records_.interfaces.waveBufferSize, 256);

  // Again: the interfaces are taken again, the unchanged metronome is not told.
  steps_.clear();
  LoadSetupSections(*setup, records_.View(), RecordingLoadHooks());
  EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "interfaces"), 1);
  EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "device settings"), 0);
}

TEST_F(SetupSequenceTest, APartialFileChangesOnlyWhatItNames) {
  records_.metronome.gainBar = 300;
  records_.recent.Add(L"C:\\A.tvk");
  records_.interfaces.audioInterfaces = {L"Card"};
  records_.snapshots.count = 3;
  auto setup = SetupWith("[Preferences]\r\nMaxCompTakes=4\r\n");
  LoadSetupSections(*setup, records_.View(), {});
  EXPECT_EQ(records_.preferences.maxCompTakes, 4);
  EXPECT_EQ(records_.metronome.gainBar, 300);
  EXPECT_EQ(records_.recent.Entries().size(), 1u);
  EXPECT_EQ(records_.interfaces.audioInterfaces.size(), 1u);
  EXPECT_EQ(records_.snapshots.count, 3);
}

TEST_F(SetupSequenceTest, SaveWritesTheSectionsInOrder) {
  records_.profiles.Append();
  SetupSaveHooks hooks;
  const auto section = [](const char* name) { return [name](IniFile& setup) { setup.SetValue(name, "k", "v"); }; };
  hooks.identityColorsAndAppearance = section("Appearance");
  hooks.settings = section("Settings");
  hooks.controlSurfaces = section("Surfaces");
  hooks.favoriteFolders = section("FavoriteFolders");
  hooks.openProjects = section("OpenProjects");
  hooks.exportSettings = section("Export");
  hooks.editDialogs = section("AdjustTiming1");
  const std::string text = SavedText([&](IniFile& setup) { SaveSetupSections(setup, records_.View(), hooks); });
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
