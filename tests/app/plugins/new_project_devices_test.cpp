#include "app/plugins/new_project_devices.h"

#include <gtest/gtest.h>

#include "app/setup/new_project_settings.h"
#include "devices/audio/audio_manager.h"
#include "engine/settings/interface_settings.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/plugins/fake_plugin_device.h"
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
    SetUpNewProjectDevices(*project, options, sources);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(NewProjectMapNames(*project), c.plugins);
    EXPECT_NE(project->FindFirstDeviceMap(), nullptr);  // the MIDI input port at least
    project->Delete(hold);
  }
}
