#include "app/plugins/plugin_database.h"

#include <gtest/gtest.h>

#include "core/files/path_utils.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/support/temp_folder.h"

using tarvik_test::Owned;
using tarvik_test::TempFolder;

namespace {

constexpr ChannelLayout kDatabaseTest51 = 0x600003f;

std::vector<std::wstring> DatabaseTestNames(const DatabaseObject& root, ObjectType type) {
  std::vector<std::wstring> names;
  for (const DatabaseObject* at = root.FindFirst(type); at != nullptr; at = DatabaseObject::FindNext(&root, at))
    names.push_back(at->GetName());
  return names;
}

class PluginDatabaseTest : public tarvik_test::PluginModelTest {
 protected:
  // A definition "Reverb" with plug-in mappings of the given layouts (what
  // is sent into the plug-in, what comes back).
  DeviceDefinition& AddPlugin(DatabaseObject& root, const std::wstring& name,
                              std::vector<std::tuple<std::wstring, ChannelLayout, ChannelLayout>> maps) {
    DatabaseObject& devices = *static_cast<Project&>(root).GetDevicesFolder(token);
    auto* definition = new DeviceDefinition();
    definition->SetName(token, name);
    definition->AttachChild(token, devices, nullptr);
    for (const auto& [mapName, sent, returned] : maps) {
      auto* map = new DeviceMap();
      map->SetName(token, mapName);
      map->SetDeviceDefinition(token, definition);
      map->SetPluginFile(token, L"C:\\Plugins\\" + name + L".dll", 42, -1);
      map->SetAudioOutputChannels(token, sent, 0);
      map->SetAudioInputChannels(token, returned, 0);
      map->AttachChild(token, devices, nullptr);
    }
    return *definition;
  }
  void AddReverb(DatabaseObject& root) {
    AddPlugin(root, L"Reverb",
              {{L"Reverb | Stereo", kLayoutStereo, kLayoutStereo},
               {L"Reverb | 5.1", kDatabaseTest51, kDatabaseTest51},
               {L"Reverb | Mono", kLayoutMono, kLayoutMono}});
  }

  Owned<Project> source{new Project()};
  TempFolder temp;
};

}  // namespace

TEST_F(PluginDatabaseTest, StereoProjectKeepsStereoAndMonoWithoutTheStereoEnding) {
  AddReverb(*source);
  AddPlugin(*source, L"Wide", {{L"Wide | 5.1", kDatabaseTest51, kDatabaseTest51}});
  FilterPluginSetup(token, *source, true, false, false);
  EXPECT_EQ(DatabaseTestNames(*source, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Reverb", L"Reverb | Mono"}));
  EXPECT_EQ(DatabaseTestNames(*source, ObjectType::DeviceDefinition), std::vector<std::wstring>{L"Reverb"});
}

TEST_F(PluginDatabaseTest, SurroundProjectKeepsOnlyTheSurroundMappings) {
  AddReverb(*source);
  FilterPluginSetup(token, *source, false, true, false);
  EXPECT_EQ(DatabaseTestNames(*source, ObjectType::DeviceMap), std::vector<std::wstring>{L"Reverb | 5.1"});
  EXPECT_EQ(DatabaseTestNames(*source, ObjectType::DeviceDefinition), std::vector<std::wstring>{L"Reverb"});
}

TEST_F(PluginDatabaseTest, NeitherFlagFollowsWhetherTheProjectHasSurround) {
  AddReverb(*source);
  FilterPluginSetup(token, *source, false, false, true);
  EXPECT_EQ(DatabaseTestNames(*source, ObjectType::DeviceMap).size(), 3u);
  FilterPluginSetup(token, *source, false, false, false);
  EXPECT_EQ(DatabaseTestNames(*source, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Reverb", L"Reverb | Mono"}));
}

TEST_F(PluginDatabaseTest, OtherMappingsGoWithTheirChildren) {
  // A MIDI port mapping holds its channel mappings: both go.
  AddReverb(*source);
  auto* port = new DeviceMap();
  port->SetName(token, L"Port");
  port->AttachChild(token, *source, nullptr);
  auto* channel = new DeviceMap();
  channel->SetName(token, L"Port | 01");
  channel->AttachChild(token, *port, nullptr);
  FilterPluginSetup(token, *source, true, true, false);
  EXPECT_EQ(DatabaseTestNames(*source, ObjectType::DeviceMap).size(), 3u);
}

TEST_F(PluginDatabaseTest, LoadPluginSetupPutsTheProjectOnTopOfTheDatabase) {
  AddReverb(*source);
  auto* arrangementFolder = new Folder();
  arrangementFolder->SetName(token, L"Not devices");
  arrangementFolder->AttachChild(token, *source, nullptr);
  const std::wstring path = temp.Path(kPluginDatabaseFileName);
  ASSERT_EQ(SaveProjectFile(token, *source, path), kFileOk);

  Owned<Project> project(new Project());
  auto* own = new Folder();
  own->SetName(token, L"Mine");
  own->AttachChild(token, *project, nullptr);
  LoadPluginSetup(token, *project, path, true, false);
  EXPECT_EQ(DatabaseTestNames(*project, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Reverb", L"Reverb | Mono"}));
  EXPECT_EQ(DatabaseTestNames(*project, ObjectType::DeviceDefinition), std::vector<std::wstring>{L"Reverb"});
  const std::vector<std::wstring> folders = DatabaseTestNames(*project, ObjectType::Folder);
  EXPECT_NE(std::find(folders.begin(), folders.end(), L"Mine"), folders.end());
  EXPECT_EQ(std::find(folders.begin(), folders.end(), L"Not devices"), folders.end());
  EXPECT_TRUE(project->IsModified());
}

TEST_F(PluginDatabaseTest, AnUnreadableSourceLeavesTheProjectAndIsReported) {
  Owned<Project> project(new Project());
  AddReverb(*project);
  ProjectTreeFiles files = ProjectTreeFiles::Standard();
  FileStatus reported = kFileOk;
  files.reportReadFailure = [&](FileStatus status, const std::wstring&) { reported = status; };
  LoadPluginSetup(token, *project, temp.Path(L"nothing.tvk"), true, false, files);
  EXPECT_LT(reported, 0);
  EXPECT_EQ(DatabaseTestNames(*project, ObjectType::DeviceMap).size(), 3u);
}

TEST_F(PluginDatabaseTest, TheDatabaseIsBuiltSavedAndReloaded) {
  token.Release();
  std::vector<std::wstring> texts;
  std::vector<std::size_t> mapsSeen;
  PluginDatabaseUpdate update;
  update.scanFolders = {temp.Path(L"Plugins")};
  update.databasePath = temp.Path(kPluginDatabaseFileName);
  update.scan = [&](DatabaseObject& database, const std::wstring& text, const std::vector<std::wstring>& folders) {
    texts.push_back(text);
    EXPECT_EQ(folders, update.scanFolders);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    mapsSeen.push_back(DatabaseTestNames(database, ObjectType::DeviceMap).size());
    if (mapsSeen.size() == 1) AddReverb(database);
    return true;
  };
  ASSERT_TRUE(UpdatePluginDatabase(false, update));
  ASSERT_TRUE(FileExists(update.databasePath));
  ASSERT_TRUE(UpdatePluginDatabase(false, update));
  ASSERT_TRUE(UpdatePluginDatabase(true, update));
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"Building Plugin Database", L"Updating Plugin Database",
                                               L"Building Plugin Database"}));
  EXPECT_EQ(mapsSeen, (std::vector<std::size_t>{0, 3, 0}));
  token.AcquireExclusive();
}

TEST_F(PluginDatabaseTest, NoScanFoldersIsToldAndScansNothing) {
  token.Release();
  PluginDatabaseUpdate update;
  std::wstring message;
  update.showMessage = [&](const std::wstring& text, bool error) {
    message = text;
    EXPECT_FALSE(error);
  };
  bool scanned = false;
  update.scan = [&](DatabaseObject&, const std::wstring&, const std::vector<std::wstring>&) { return scanned = true; };
  EXPECT_FALSE(UpdatePluginDatabase(false, update));
  EXPECT_FALSE(scanned);
  EXPECT_EQ(message, L"Please configure the VST plugin scan folders in the preferences dialog.");
  token.AcquireExclusive();
}

TEST_F(PluginDatabaseTest, AFailedSaveIsShownAndTheScanStillCounts) {
  token.Release();
  PluginDatabaseUpdate update;
  update.scanFolders = {temp.Path(L"Plugins")};
  update.databasePath = temp.Path(L"missing-folder/") + kPluginDatabaseFileName;
  update.scan = [](DatabaseObject&, const std::wstring&, const std::vector<std::wstring>&) { return true; };
  std::wstring message;
  update.showMessage = [&](const std::wstring& text, bool error) {
    message = text;
    EXPECT_TRUE(error);
  };
  EXPECT_TRUE(UpdatePluginDatabase(false, update));
  EXPECT_EQ(message.rfind(L"Could not save file 'PluginDatabase_x64.tvk'.", 0), 0u) << message;
  token.AcquireExclusive();
}
