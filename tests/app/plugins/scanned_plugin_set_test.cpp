#include "app/plugins/scanned_plugin_set.h"

#include <gtest/gtest.h>

#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/support/temp_folder.h"

using tarvik_test::Owned;
using tarvik_test::TempFolder;

namespace {

class ScannedPluginSetTest : public tarvik_test::PluginModelTest {
 protected:
  // A database whose Devices folder maps the file with the id, beside an
  // audio mapping without a file.
  std::wstring SaveDatabase(const std::wstring& name, const std::wstring& file, std::int32_t id) {
    Owned<Project> database{new Project()};
    DatabaseObject& devices = *database->GetDevicesFolder(token);
    auto* plugin = new DeviceMap();
    plugin->SetName(token, L"Reverb");
    plugin->SetPluginFile(token, file, id, -1);
    plugin->AttachChild(token, devices, nullptr);
    auto* audio = new DeviceMap();
    audio->SetName(token, L"Audio");
    audio->AttachChild(token, devices, nullptr);
    const std::wstring path = temp.Path(name);
    EXPECT_EQ(SaveProjectFile(token, *database, path), kFileOk);
    return path;
  }
  TempFolder temp;
};

TEST_F(ScannedPluginSetTest, TheDatabasesPluginFilesWithTheirIdsAreTheScannedSet) {
  const std::wstring first = SaveDatabase(L"First.tvk", L"C:\\Plugins\\Reverb.dll", 42);
  const std::wstring second = SaveDatabase(L"Second.tvk", L"C:\\Plugins\\Delay.dll", 7);
  ScannedPluginCache cache;
  EXPECT_TRUE(cache.Get(first).Contains(L"C:\\Plugins\\Reverb.dll", 42));
  EXPECT_FALSE(cache.Get(first).Contains(L"C:\\Plugins\\Reverb.dll", 41)) << "another id is another plug-in";
  EXPECT_FALSE(cache.Get(first).Contains(L"C:\\Plugins\\Delay.dll", 7));
  // Another database file is read in its place.
  EXPECT_TRUE(cache.Get(second).Contains(L"C:\\Plugins\\Delay.dll", 7));
  EXPECT_FALSE(cache.Get(second).Contains(L"C:\\Plugins\\Reverb.dll", 42));
  // No file, or none set: nothing is scanned.
  EXPECT_FALSE(cache.Get(temp.Path(L"Missing.tvk")).Contains(L"C:\\Plugins\\Delay.dll", 7));
  EXPECT_FALSE(cache.Get(L"").Contains(L"C:\\Plugins\\Delay.dll", 7));
}

}  // namespace
