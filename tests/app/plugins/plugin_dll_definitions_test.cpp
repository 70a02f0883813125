// Definitions and the database from the test plug-in DLLs, loaded for real.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/plugins/plugin_database.h"
#include "app/plugins/plugin_database_importer.h"
#include "app/plugins/missing_file_search.h"
#include "app/plugins/plugin_device_definition.h"
#include "core/text/utf8.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/scan/plugin_folder_scan.h"
#include "devices/hosting/scan/quarantine_list.h"
#include "devices/hosting/scan/scan_log.h"
#include "devices/hosting/vst_host.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/support/temp_folder.h"

using tarvik_test::Owned;
using tarvik_test::TempFolder;

namespace {


class PluginDllDefinitionTest : public tarvik_test::PluginModelTest {
 protected:
  std::int32_t Import(const char* dll, bool* failed = nullptr) {
    PluginDefinitionOptions options;
    options.numberDuplicates = true;
    return CreatePluginDeviceDefinitions(token, FromUtf8(dll), false, options, devices, &view, failed);
  }

  VstHost host{"Tester", "Tarvik"};
  InstanceLibrary library;
  Owned<Project> project{new Project()};
  DatabaseObject& devices = *project->GetDevicesFolder(token);
  int view = 0;
};

}  // namespace

TEST_F(PluginDllDefinitionTest, StereoEffectGetsVendorProductAndTheStereoMapping) {
  EXPECT_EQ(Import(GAIN_DLL), 1);
  EXPECT_EQ(tarvik_test::ChildNamesOfType(devices, ObjectType::DeviceDefinition), std::vector<std::wstring>{L"Tester - Test Effect"});
  const std::vector<std::wstring> maps = tarvik_test::ChildNamesOfType(devices, ObjectType::DeviceMap);
  EXPECT_NE(std::find(maps.begin(), maps.end(), L"Test Effect"), maps.end());
  EXPECT_TRUE(library.Instances().empty());
}

TEST_F(PluginDllDefinitionTest, MonoInstrumentGetsProductMono) {
  EXPECT_EQ(Import(MONO_SYNTH_DLL), 1);
  EXPECT_EQ(tarvik_test::ChildNamesOfType(devices, ObjectType::DeviceMap), std::vector<std::wstring>{L"Test Effect | Mono"});
}

TEST_F(PluginDllDefinitionTest, SixteenChannelInstrumentGetsItsChannelMappings) {
  EXPECT_EQ(Import(MIDI_DLL), 1);
  const DatabaseObject* folder = tarvik_test::ChildNamed(devices, L"Test Synth #1");
  ASSERT_NE(folder, nullptr);
  const std::vector<std::wstring> maps = tarvik_test::ChildNamesOfType(*folder, ObjectType::DeviceMap);
  ASSERT_GE(maps.size(), 16u);
  EXPECT_EQ(maps[maps.size() - 16], L"Test Synth #1 MIDI 01");
  EXPECT_EQ(maps.back(), L"Test Synth #1 MIDI 16");
}

TEST_F(PluginDllDefinitionTest, ShellGivesADefinitionPerSubPlugin) {
  bool failed = true;
  EXPECT_EQ(Import(SHELL_DLL, &failed), 3);
  EXPECT_FALSE(failed);
  EXPECT_EQ(tarvik_test::ChildNamesOfType(devices, ObjectType::DeviceDefinition).size(), 3u);
  std::vector<std::int32_t> ids;
  for (DatabaseObject* c = devices.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::DeviceMap) ids.push_back(static_cast<DeviceMap*>(c)->GetPluginId());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int32_t>{kShellSubIds[0], kShellSubIds[1], kShellSubIds[2]}));
  EXPECT_TRUE(library.Instances().empty());
}

TEST_F(PluginDllDefinitionTest, ManyProgramsGoIntoTwoBanks) {
  EXPECT_EQ(Import(MANY_PROGRAMS_DLL), 1);
  auto& definition = static_cast<DeviceDefinition&>(*devices.GetFirstChild());
  const DatabaseObject& bank = *definition.GetLibraryFolder(token)->GetFirstChild();
  EXPECT_EQ(tarvik_test::ChildNamesOfType(bank, ObjectType::Folder), (std::vector<std::wstring>{L"Bank A", L"Bank B"}));
  EXPECT_EQ(bank.GetLastChild()->GetChildCount(), 1);
}

TEST_F(PluginDllDefinitionTest, AFileThatIsNoPluginMakesNothing) {
  TempFolder temp;
  const std::wstring path = temp.Path(L"empty.dll");
  { std::FILE* f = std::fopen(ToUtf8(path).c_str(), "wb"); if (f != nullptr) std::fclose(f); }
  PluginDefinitionOptions options;
  EXPECT_EQ(CreatePluginDeviceDefinitions(token, path, false, options, devices, nullptr, nullptr), 0);
  EXPECT_EQ(devices.GetChildCount(), 0);
}

TEST_F(PluginDllDefinitionTest, TheDatabaseIsBuiltFromAScanSavedAndReloaded) {
  TempFolder temp;
  std::filesystem::path plugins(ToUtf8(temp.Path(L"Plugins")));
  std::filesystem::create_directories(plugins / "Synths");
  std::filesystem::copy_file(GAIN_DLL, plugins / "Gain.dll");
  std::filesystem::copy_file(SHELL_DLL, plugins / "Synths" / "Shell.dll");
  token.Release();

  PluginDatabaseUpdate update;
  update.scanFolders = {temp.Path(L"Plugins")};
  update.databasePath = temp.Path(kPluginDatabaseFileName);
  std::int32_t imported = 0;
  update.scan = [&](DatabaseObject& database, const std::wstring&, const std::vector<std::wstring>& folders) {
    PluginDatabaseImporter importer(database);
    PluginFolderScan scan(importer, temp.Path(L"scan.log"), temp.Path(L"quarantine.txt"));
    scan.Scan(folders);
    imported = scan.Counts().imported;
    return true;
  };
  ASSERT_TRUE(UpdatePluginDatabase(true, update));
  EXPECT_EQ(imported, 4);

  token.AcquireExclusive();
  DatabaseObject* root = nullptr;
  ASSERT_EQ(LoadProjectFile(token, update.databasePath, nullptr, &root, nullptr), kFileOk);
  Owned<DatabaseObject> database(root);
  std::int32_t definitions = 0;
  for (const DatabaseObject* at = root->FindFirst(ObjectType::DeviceDefinition); at != nullptr;
       at = DatabaseObject::FindNext(root, at))
    ++definitions;
  EXPECT_EQ(definitions, 4);
  const DatabaseObject* synths = root->FindFirst(ObjectType::Folder);
  bool mirrored = false;
  for (; synths != nullptr; synths = DatabaseObject::FindNext(root, synths)) mirrored |= synths->GetName() == L"Synths";
  EXPECT_TRUE(mirrored);
}

TEST_F(PluginDllDefinitionTest, TheProgramsIdentityCheckLoadsTheFileAndComparesItsId) {
  const PluginIdentityCheck check = LoadedPluginIdentityCheck();
  EXPECT_TRUE(check(FromUtf8(SHELL_DLL), kShellSubIds[1]));
  EXPECT_FALSE(check(FromUtf8(GAIN_DLL), kShellSubIds[1]));
  EXPECT_TRUE(library.Instances().empty());
}

TEST_F(PluginDllDefinitionTest, TheIdentityCheckPassesOverAQuarantinedFile) {
  TempFolder temp;
  const std::wstring list = temp.Path(L"quarantine.txt");
  const std::wstring gain = FromUtf8(GAIN_DLL);
  const std::int32_t gainId = VstFourCharCode('T', 's', 't', '0' + kTestGain);
  EXPECT_TRUE(LoadedPluginIdentityCheck(L"", list)(gain, gainId)) << "not on the list yet";
  std::wstring listed = gain;
  for (wchar_t& c : listed) c = wchar_t(std::towupper(wint_t(c)));
  ASSERT_TRUE(AppendToQuarantineList(list, listed));
  EXPECT_FALSE(LoadedPluginIdentityCheck(L"", list)(gain, gainId));
  EXPECT_TRUE(library.Instances().empty());
}

namespace {

// The test plug-ins' entry points wait this long while it is set.
void SetPluginLoadDelayForTest(const char* milliseconds) {
#ifdef _WIN32
  _putenv_s(kLoadDelayVariable, milliseconds);
#else
  setenv(kLoadDelayVariable, milliseconds, 1);
#endif
}

}  // namespace

TEST_F(PluginDllDefinitionTest, AnImportedFileIsNamedInTheScanLogWhileItLoads) {
  TempFolder temp;
  const std::wstring log = temp.Path(L"scan.log");
  std::optional<std::wstring> named;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    while (!done && !named) {
      named = ReadScanLog(log);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  SetPluginLoadDelayForTest("300");
  ImportPluginFiles({FromUtf8(GAIN_DLL)}, devices, nullptr, nullptr, log);
  SetPluginLoadDelayForTest("0");
  done = true;
  watcher.join();
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(*named, FromUtf8(GAIN_DLL));
  EXPECT_FALSE(ReadScanLog(log).has_value());  // gone once the file loaded
  EXPECT_FALSE(tarvik_test::ChildNamesOfType(devices, ObjectType::DeviceDefinition).empty());
}
