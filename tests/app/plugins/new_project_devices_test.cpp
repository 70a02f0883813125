#include "app/plugins/new_project_devices.h"

#include <gtest/gtest.h>

#include "app/setup/new_project_settings.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_list.h"
#include "engine/settings/interface_settings.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/devices/audio/channel_mask_of.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/test_interface_list.h"
#include "tests/support/temp_folder.h"

using tarvik_test::Owned;
using tarvik_test::TempFolder;

namespace {

std::vector<std::wstring> NewProjectMapNames(const DatabaseObject& root) {
  std::vector<std::wstring> names;
  for (const DatabaseObject* at = root.FindFirst(ObjectType::DeviceMap); at != nullptr;
       at = DatabaseObject::FindNext(&root, at))
    if (static_cast<const DeviceMap*>(at)->GetKind() == DeviceMapKind::PluginFile) names.push_back(at->GetName());
  return names;
}

class NewProjectDevicesTest : public tarvik_test::PluginModelTest {
 protected:
  NewProjectDevicesTest() {
    Owned<Project> database(new Project());
    auto* definition = new DeviceDefinition();
    definition->AttachChild(token, *database->GetDevicesFolder(token), nullptr);
    for (const auto& [name, layout] : {std::pair{L"Reverb | Stereo", kLayoutStereo}, std::pair{L"Reverb | 5.1", 0x600003fu}}) {
      auto* map = new DeviceMap();
      map->SetName(token, name);
      map->SetDeviceDefinition(token, definition);
      map->SetPluginFile(token, L"C:\\Plugins\\Reverb.dll", 1, -1);
      map->SetAudioInputChannels(token, layout, 0);
      map->SetAudioOutputChannels(token, layout, 0);
      map->AttachChild(token, *database->GetDevicesFolder(token), nullptr);
    }
    sources.databasePath = temp.Path(kPluginDatabaseFileName);
    EXPECT_EQ(SaveProjectFile(token, *database, sources.databasePath), kFileOk);
    interfaces.midiInputs.push_back({L"Keys"});
    sources.settings = &interfaces;
    sources.updateDatabase = [this](bool rebuild) {
      updates.push_back(rebuild);
      return true;
    };
    token.Release();
  }
  ~NewProjectDevicesTest() override { token.AcquireExclusive(); }

  TempFolder temp;
  InterfaceSettings interfaces;
  NewProjectDeviceSources sources;
  std::vector<bool> updates;
};

}  // namespace

TEST_F(NewProjectDevicesTest, ThePluginOptionDecidesWhatHappensToTheDatabase) {
  struct Case {
    std::int32_t option;
    bool stereo, surround;
    std::vector<bool> updates;
    std::vector<std::wstring> plugins;
  };
  const Case cases[] = {
      {kNewProjectLoadPlugins, true, false, {}, {L"Reverb"}},
      {kNewProjectBuildPlugins, false, true, {true}, {L"Reverb | 5.1"}},
      {kNewProjectUpdatePlugins, true, true, {false}, {L"Reverb | Stereo", L"Reverb | 5.1"}},
      {kNewProjectNoPlugins, true, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    updates.clear();
    NewProjectSettings options;
    options.plugin = c.option;
    options.stereo = c.stereo;
    options.surround = c.surround;
    Project* project = new Project();
    EXPECT_TRUE(SetUpNewProjectDevices(*project, options, sources).done);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(NewProjectMapNames(*project), c.plugins);
    EXPECT_NE(project->FindFirstDeviceMap(), nullptr);  // the MIDI input port at least
    project->Delete(hold);
  }
}

TEST_F(NewProjectDevicesTest, LoadBuildsTheDatabaseOnlyWhenItsFileIsMissing) {
  struct Case {
    std::int32_t option;
    bool exists;
    NewProjectDatabaseStep step;
  };
  const Case cases[] = {
      {kNewProjectNoPlugins, false, NewProjectDatabaseStep::kNone},
      {kNewProjectLoadPlugins, true, NewProjectDatabaseStep::kNone},
      {kNewProjectLoadPlugins, false, NewProjectDatabaseStep::kBuild},
      {kNewProjectBuildPlugins, true, NewProjectDatabaseStep::kBuild},
      {kNewProjectUpdatePlugins, true, NewProjectDatabaseStep::kUpdate},
      {kNewProjectUpdatePlugins, false, NewProjectDatabaseStep::kUpdate},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanNewProjectDatabaseStep(c.option, c.exists), c.step) << c.option;

  // A database path that is not a full path is no database file.
  sources.databasePath = L"plugins.tvk";
  NewProjectSettings options;
  Owned<Project> project(new Project());
  EXPECT_TRUE(SetUpNewProjectDevices(*project, options, sources).databaseBuilt);
  EXPECT_EQ(updates, std::vector<bool>{true});
}

TEST_F(NewProjectDevicesTest, AFailedDatabaseBuildMakesNothing) {
  sources.updateDatabase = [](bool) { return false; };
  NewProjectSettings options;
  options.plugin = kNewProjectBuildPlugins;
  Owned<Project> project(new Project());
  EXPECT_FALSE(SetUpNewProjectDevices(*project, options, sources).done);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  EXPECT_EQ(project->FindFirstDeviceMap(), nullptr);
}

TEST_F(NewProjectDevicesTest, AudioOutputsBringTheFirstFourBuses) {
  tarvik_test::FakeWaveDriver driver;
  AudioManager audio;
  auto asio = std::make_unique<tarvik_test::TestInterfaceList>();
  asio->entries = {{L"Card", {L"", L""}, {L"", L""}, {44100}, {}}};
  audio.SetLists(std::move(asio), std::make_unique<MmeDeviceList>(driver, AudioManager::StandardRates()));
  sources.audio = &audio;
  for (const bool withOutputs : {true, false}) {
    SCOPED_TRACE(withOutputs);
    sources.interfaces = {{L"Card", tarvik_test::Mask({0, 1}), withOutputs ? tarvik_test::Mask({0, 1}) : ChannelMask{}}};
    NewProjectSettings options;
    options.plugin = kNewProjectNoPlugins;
    Owned<Project> project(new Project());
    ASSERT_TRUE(SetUpNewProjectDevices(*project, options, sources).done);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    const DatabaseObject* busses = DeviceSetBuilder::FindChildFolder(*project->GetDevicesFolder(hold), L"Busses");
    std::vector<std::wstring> buses;
    if (busses != nullptr)
      for (const DatabaseObject* c = busses->GetFirstChild(); c != nullptr; c = c->NextSibling())
        if (c->GetName().find(L'|') == std::wstring::npos) buses.push_back(c->GetName());
    const std::vector<std::wstring> all{L"Send 1", L"Return 1", L"Send 2", L"Return 2",
                                        L"Send 3", L"Return 3", L"Send 4", L"Return 4"};
    EXPECT_EQ(buses, withOutputs ? all : std::vector<std::wstring>{});
  }
}
