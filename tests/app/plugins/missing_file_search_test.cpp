#include "app/plugins/missing_file_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/path_utils.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/support/temp_folder.h"

using tarvik_test::Owned;
using tarvik_test::TempFolder;

namespace {

constexpr std::int32_t kReverbId = 0x52657662;

// Paths with one kind of separator, for comparing joined paths.
std::wstring SearchTestPath(std::wstring path) {
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/';
  return path;
}

class MissingFileSearchTest : public tarvik_test::PluginModelTest {
 protected:
  // A file at a path below the temporary folder ("a/b/Reverb.dll").
  std::wstring Place(const std::wstring& relative) {
    std::filesystem::path path(ToUtf8(temp.Path(relative)));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    return FromUtf8(path.string());
  }
  DeviceMap& MissingPlugin(const std::wstring& fileName, std::int32_t id = kReverbId) {
    auto* map = new DeviceMap();
    map->SetPluginFile(token, L"C:\\Gone\\" + fileName, id, -1);
    map->AttachChild(token, *project, nullptr);
    return *map;
  }
  // Confirms every file whose id matches the one it was told about.
  PluginIdentityCheck CheckFor(std::int32_t id) {
    return [this, id](const std::wstring& path, std::int32_t wanted) {
      checked.push_back(GetFileNamePart(path));
      return wanted == id;
    };
  }

  TempFolder temp;
  Owned<Project> project{new Project()};
  std::vector<std::wstring> checked;
};

}  // namespace

TEST_F(MissingFileSearchTest, SubFoldersAreEnteredDownToDepthFour) {
  struct Case {
    const wchar_t* place;
    bool found;
  };
  const Case cases[] = {
      {L"Reverb.dll", true},
      {L"1/2/3/4/Reverb.dll", true},
      {L"1/2/3/4/5/Reverb.dll", false},
      {L".hidden/Reverb.dll", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    TempFolder root;
    std::filesystem::path path(ToUtf8(root.Path(c.place)));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    DeviceMap& map = MissingPlugin(L"Reverb.dll");
    SearchMissingPluginFiles(token, *project, {root.Path(L"")}, CheckFor(kReverbId));
    EXPECT_EQ(!map.IsMissing(), c.found);
    if (c.found) EXPECT_EQ(SearchTestPath(map.GetDevicePath()), SearchTestPath(FromUtf8(path.string())));
    map.Delete(token);
  }
}

TEST_F(MissingFileSearchTest, AFileOfTheSameNameIsBoundOnlyWhenItsIdMatches) {
  Place(L"first/Reverb.dll");
  const std::wstring real = Place(L"second/Reverb.dll");
  DeviceMap& map = MissingPlugin(L"Reverb.dll");
  std::int32_t probes = 0;
  SearchMissingPluginFiles(token, *project, {temp.Path(L"")},
                           [&](const std::wstring& path, std::int32_t wanted) {
                             ++probes;
                             return SearchTestPath(path) == SearchTestPath(real) && wanted == kReverbId;
                           });
  EXPECT_FALSE(map.IsMissing());
  EXPECT_EQ(SearchTestPath(map.GetDevicePath()), SearchTestPath(real));
  EXPECT_EQ(map.GetPluginId(), kReverbId);
  EXPECT_EQ(probes, 2);

  DeviceMap& other = MissingPlugin(L"Reverb.dll", 7);
  SearchMissingPluginFiles(token, *project, {temp.Path(L"")}, CheckFor(kReverbId));
  EXPECT_TRUE(other.IsMissing());
  SearchMissingPluginFiles(token, *project, {temp.Path(L"")}, PluginIdentityCheck());
  EXPECT_TRUE(other.IsMissing());
}

TEST_F(MissingFileSearchTest, TheFirstFileServesEveryMappingWaitingForIt) {
  const std::wstring first = Place(L"a/Synth.dll");
  Place(L"b/Synth.dll");
  DeviceMap& one = MissingPlugin(L"Synth.dll");
  DeviceMap& two = MissingPlugin(L"Synth.dll");
  DeviceMap& shortName = MissingPlugin(L".dll");
  DeviceMap& otherCase = MissingPlugin(L"synth.dll");
  SearchMissingPluginFiles(token, *project, {temp.Path(L"a"), temp.Path(L"b")}, CheckFor(kReverbId));
  EXPECT_EQ(SearchTestPath(one.GetDevicePath()), SearchTestPath(first));
  EXPECT_EQ(SearchTestPath(two.GetDevicePath()), SearchTestPath(first));
  EXPECT_TRUE(shortName.IsMissing());
  EXPECT_TRUE(otherCase.IsMissing());
  // One probe for the two mappings of the same id; the second copy is never
  // looked at.
  EXPECT_EQ(checked, std::vector<std::wstring>{L"Synth.dll"});
}

TEST_F(MissingFileSearchTest, OneFolderForTheObjectsOfAList) {
  Place(L"x/Reverb.dll");
  DeviceMap& listed = MissingPlugin(L"Reverb.dll");
  DeviceMap& unlisted = MissingPlugin(L"Reverb.dll");
  SearchMissingPluginFilesInFolder({&listed, project.get()}, temp.Path(L""), CheckFor(kReverbId));
  EXPECT_FALSE(listed.IsMissing());
  EXPECT_TRUE(unlisted.IsMissing());
}

TEST_F(MissingFileSearchTest, MissingSoundsAreFoundDirectlyInTheFolderOnly) {
  Place(L"Kick.wav");
  Place(L"deeper/Snare.wav");
  auto* kick = new Sound(token);
  auto* snare = new Sound(token);
  kick->AttachChild(token, *project, nullptr);
  snare->AttachChild(token, *project, nullptr);
  kick->SetFilePath(token, L"C:\\Gone\\Kick.wav");
  snare->SetFilePath(token, L"C:\\Gone\\Snare.wav");
  kick->MarkFileMissing();
  snare->MarkFileMissing();
  SearchMissingSoundFilesInFolder({kick, snare}, temp.Path(L""));
  EXPECT_EQ(SearchTestPath(kick->GetFilePath()), SearchTestPath(temp.Path(L"Kick.wav")));
  EXPECT_EQ(snare->GetFilePath(), L"C:\\Gone\\Snare.wav");
}
