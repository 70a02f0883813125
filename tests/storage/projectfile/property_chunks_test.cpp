// The property chunks of projects, device mappings, presets, parameters,
// sequences and sounds: a project holding every kind saves, loads and saves
// again to the same bytes; old-version records read with their
// conversions; records naming the wrong object are corrupt.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "core/files/path_utils.h"
#include "core/text/utf8.h"
#include "storage/projectfile/sound_path_policy.h"
#include "tests/storage/projectfile/project_image.h"
#include "tests/storage/projectfile/sample_project.h"

using namespace tarvik_test;

namespace {

// Tree types.
constexpr int kProject = 0, kFolderKind = 1, kSequence = 2, kSound = 4, kDeviceMap = 5, kDefinition = 6, kPreset = 7;

class PropertyChunksTest : public ProjectFileTest {
 protected:
  Owned<Project> MakeProject() { return MakeSampleProject(token, folder_, FilePath()); }
};

TEST_F(PropertyChunksTest, EveryKindSavesLoadsAndSavesAgainToTheSameBytes) {
  Owned<Project> project = MakeProject();
  FileStatus status = -1;
  const std::string first = WriteBytes(*project, &status);
  ASSERT_EQ(status, kFileOk);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
  ASSERT_NE(root_, nullptr);
  EXPECT_EQ(WriteBytes(*root_), first);

  auto* read = static_cast<Project*>(root_);
  EXPECT_EQ(read->GetWindowImagePath(), folder_.Path(L"images") + L"/wall.png");
  EXPECT_EQ(read->GetTimelineImagePath(), L"C:\\elsewhere\\line.bmp");
  EXPECT_EQ(read->GetTimelineImageOpacity(), 70);
  EXPECT_FALSE(read->TintsTimelineImage());
  EXPECT_FALSE(read->IsModified());

  auto* port = static_cast<DeviceMap*>(read->FindFirst(ObjectType::DeviceMap));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->GetName(), L"Port");
  EXPECT_NE(port->GetDeviceDefinition(), nullptr);
  EXPECT_EQ(port->GetMidiInputPort(), L"In \u00E9");
  EXPECT_TRUE(port->TakesAnyMidiOutput());
  EXPECT_TRUE(port->FiltersOnChannel());
  EXPECT_TRUE(port->IsThru());
  EXPECT_EQ(port->GetInputChannel(), 9);
  EXPECT_EQ(port->GetInputTranspose(), -12);
  EXPECT_EQ(port->GetOutputChannel(), 3);
  EXPECT_TRUE(port->IsInstrument());
  EXPECT_EQ(port->sysExDeviceId, 16);
  EXPECT_EQ(port->sysExVariable1, 200);
  EXPECT_EQ(port->GetIndex(), 4);
  EXPECT_EQ(port->GetInputLayout(), channel_layout::kStereo);
  EXPECT_EQ(port->GetFirstInputChannel(), 2);
  auto* plugin = static_cast<DeviceMap*>(DatabaseObject::FindNext(read, DatabaseObject::FindNext(read, port)));
  EXPECT_EQ(plugin->GetKind(), DeviceMapKind::PluginFile);
  EXPECT_EQ(plugin->GetDevicePath(), L"C:\\Plugins\\fx.dll");
  EXPECT_EQ(plugin->GetPluginId(), 0x41424344);
  EXPECT_EQ(plugin->GetIndex(), 7);
  EXPECT_TRUE(plugin->useGenericEditor);

  auto* program = static_cast<Preset*>(read->FindFirst(ObjectType::Preset));
  EXPECT_EQ(program->GetKind(), preset_kind::kProgramBankBoth);
  EXPECT_EQ(program->GetProgramNumber(), 0x1FFFFF);
  EXPECT_EQ(program->GetLowNote(), 20);
  EXPECT_EQ(program->GetHighNote(), 90);

  auto* bend = static_cast<Parameter*>(read->FindFirst(ObjectType::Parameter));
  EXPECT_EQ(bend->GetKind(), parameter_kind::kPitchBend);
  EXPECT_EQ(bend->GetFrom(), -100);
  EXPECT_EQ(bend->GetDefault(), 5);
  EXPECT_EQ(bend->GetZeroOffset(), -3);
  auto* nrpn = static_cast<Parameter*>(DatabaseObject::FindNext(read, bend));
  EXPECT_TRUE(nrpn->UsesNoteForLsb());
  EXPECT_TRUE(nrpn->IsDataMsbOnly());
  EXPECT_TRUE(nrpn->RecordsAsCurve());
  EXPECT_TRUE(nrpn->IsShownInMixer());

  auto* notes = static_cast<Sequence*>(read->FindFirst(ObjectType::Sequence));
  EXPECT_EQ(notes->GetKind(), SequenceKind::Notes);
  EXPECT_TRUE(notes->IsTickBased());
  auto* sound = static_cast<Sound*>(read->FindFirst(ObjectType::Sound));
  EXPECT_EQ(sound->GetFilePath(), folder_.Path(L"audio") + L"/take.wav");
  EXPECT_EQ(sound->GetLoopEnd(), 1LL << 40);
  EXPECT_TRUE(sound->IsLoopEnabled());
  EXPECT_FALSE(sound->IsPunchInEnabled());
  EXPECT_TRUE(sound->IsPunchOutEnabled());
  // Its file is not there: missing, but still in the tree.
  EXPECT_TRUE(sound->IsMissing());
  EXPECT_TRUE(report_.refusedSoundPaths.empty());
}

TEST_F(PropertyChunksTest, PathsInsideTheProjectFolderAreStoredRelative) {
  Owned<Project> project = MakeProject();
  const std::string bytes = WriteBytes(*project);
  EXPECT_NE(bytes.find(std::string("images/wall.png\0", 16)), std::string::npos);
  EXPECT_NE(bytes.find(std::string("audio/take.wav\0", 15)), std::string::npos);
  EXPECT_EQ(bytes.find(ToUtf8(folder_.Path(L"audio"))), std::string::npos);
}

// A copy written into another folder (a template, say) keeps paths that
// lead to the project's own files: they are relative to the folder of the
// file written, not to the project's.
TEST_F(PropertyChunksTest, ACopyInAnotherFolderReadsBackThePathsOfTheProject) {
  Owned<Project> project = MakeProject();
  std::filesystem::create_directories(std::filesystem::path(folder_.Path(L"templates")));
  const std::wstring copy = folder_.Path(L"templates") + L"/copy.tvk";
  ASSERT_EQ(WriteFile(copy, *project), kFileOk);
  ASSERT_EQ(ReadFile(copy), kFileOk);
  auto* read = static_cast<Project*>(root_);
  EXPECT_EQ(read->GetWindowImagePath(), folder_.Path(L"images") + L"/wall.png");
  auto* sound = static_cast<Sound*>(read->FindFirst(ObjectType::Sound));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetFilePath(), folder_.Path(L"audio") + L"/take.wav");
}

std::string Tree(std::initializer_list<std::pair<int, std::uint64_t>> objects) {
  ChunkBytes tree;
  tree.Varint(objects.size());
  for (auto [type, parent] : objects) tree.Object(type, parent, "o");
  return tree;
}

// Records that name an object of the wrong type, or run past their chunk.
TEST_F(PropertyChunksTest, RecordsNamingTheWrongObjectAreCorrupt) {
  const std::string tree = Tree({{kProject, 0}, {kFolderKind, 1}, {kSequence, 1}, {kPreset, 1}, {kSound, 1}});
  struct Case {
    const char* what;
    std::string id;
    std::string data;
    FileStatus status;
  };
  const Case cases[] = {
      {"sequ on a folder", "sequ", ChunkBytes().Varint(2).Byte(1), kFileCorrupt},
      {"sequ on index 0", "sequ", ChunkBytes().Varint(0).Byte(1), kFileCorrupt},
      {"sequ beyond the table", "sequ", ChunkBytes().Varint(99).Byte(1), kFileCorrupt},
      {"sequ on a sound", "sequ", ChunkBytes().Varint(5).Byte(0x13), kFileOk},
      {"proj on a folder", "proj", ChunkBytes().Varint(2).Byte(1).Byte(50).Text("").Text(""), kFileCorrupt},
      {"proj cut after a field", "proj", ChunkBytes().Varint(1).Byte(1), kFileOk},
      {"dmap on a preset", "dmap", ChunkBytes().Varint(4), kFileCorrupt},
      {"pres on a sequence", "pres", ChunkBytes().Varint(3).Byte(2).Varint(0), kFileCorrupt},
      {"pres block past the chunk", "pres", ChunkBytes().Varint(4).Byte(7).Varint(100).Raw("abc"), kFileCorrupt},
      {"pres huge block", "pres", ChunkBytes().Varint(4).Byte(7).Varint(0xFFFFFFFFFFFFull), kFileCorrupt},
      {"pres cut key range", "pres", ChunkBytes().Varint(4).Byte(0x82).Varint(1).Byte(3), kFileCorrupt},
      {"para on a preset", "para", ChunkBytes().Varint(4).U16Be(0).Byte(0xB0), kFileCorrupt},
      {"soun on a sequence", "soun", ChunkBytes().Varint(3).Byte(0).Varint(0).Varint(0).Varint(0).Varint(0).Text(""),
       kFileCorrupt},
      {"soun cut path", "soun", ChunkBytes().Varint(5).Byte(0).Varint(0).Varint(0).Varint(0).Varint(0).Raw("ab"),
       kFileCorrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadBytes(Form({{"base", BaseData(27)}, {"tree", tree}, {c.id, c.data}})), c.status);
  }
}

// One record per old format version condition, synthesised field by field.
TEST_F(PropertyChunksTest, OlderVersionsReadWithTheirConversions) {
  const std::string mapTree = Tree({{kFolderKind, 0}, {kDefinition, 1}, {kDeviceMap, 1}});
  // A plug-in mapping of version 4: no transpose, ReWire bus or plug-in id,
  // two extra varints, layouts without their channel count, a relative path.
  const std::string v4Map = ChunkBytes()
                                .Varint(3)
                                .U16Be(0x0001 | 0x0002 | 0x0004 | 0x0008)
                                .Varint(2)
                                .Byte(5)          // filter channel
                                .Byte(1)          // output channel
                                .Byte(127)        // SysEx id
                                .Byte(0)
                                .Byte(0)
                                .Signed(3)        // index
                                .Varint(77)
                                .Varint(88)       // skipped
                                .Varint(4)        // mono
                                .Varint(0)
                                .Varint(0x33)     // four speakers
                                .Varint(2)
                                .Text("sub\\fx.dll");
  ASSERT_EQ(ReadBytes(Form({{"base", BaseData(4)}, {"tree", mapTree}, {"dmap", v4Map}})),
            ProjectFile::kOlderVersion);
  {
    // The scan folder of old files is the caller's; without one the path stays.
    auto* map = static_cast<DeviceMap*>(root_->FindFirst(ObjectType::DeviceMap));
    EXPECT_EQ(map->GetInputLayout(), channel_layout::kMono);
    EXPECT_EQ(map->GetOutputLayout(), 0x4000033u);
    EXPECT_EQ(map->GetFirstOutputChannel(), 2);
    EXPECT_EQ(map->GetPluginId(), 0);
    EXPECT_EQ(map->GetIndex(), 3);
    EXPECT_EQ(map->GetInputChannel(), 5);
    EXPECT_EQ(map->GetDevicePath(), L"sub\\fx.dll");
    EXPECT_TRUE(map->UsesAudioInterface());
  }
  WriteFileBytes(FilePath(), Form({{"base", BaseData(4)}, {"tree", mapTree}, {"dmap", v4Map}}));
  {
    ProjectFile file(FilePath());
    file.SetPluginScanFolders({L"", L"D:\\Scan"});
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    DatabaseObject* root = nullptr;
    ASSERT_EQ(file.Read(token, nullptr, &root), ProjectFile::kOlderVersion);
    EXPECT_EQ(static_cast<DeviceMap*>(root->FindFirst(ObjectType::DeviceMap))->GetDevicePath(),
              L"D:\\Scan\\sub\\fx.dll");
    root->Delete(token);
  }

  // Version 17: transpose and ReWire bus present, no extra varints.
  const std::string v17Map = ChunkBytes()
                                 .Varint(3)
                                 .U16Be(0x0200 | 0x0002 | 0x0004)
                                 .Varint(0)
                                 .Byte(0)
                                 .Byte(0xFE)  // transpose -2
                                 .Byte(9)     // ReWire bus
                                 .Byte(0)
                                 .Byte(127)
                                 .Byte(0)
                                 .Byte(0)
                                 .Signed(0)
                                 .Varint(0)
                                 .Varint(0x2000003)
                                 .Varint(0)
                                 .Varint(0)
                                 .Varint(0)
                                 .Text("")
                                 .Text("Rack");
  ASSERT_EQ(ReadBytes(Form({{"base", BaseData(17)}, {"tree", mapTree}, {"dmap", v17Map}})),
            ProjectFile::kOlderVersion);
  {
    auto* map = static_cast<DeviceMap*>(root_->FindFirst(ObjectType::DeviceMap));
    EXPECT_EQ(map->GetKind(), DeviceMapKind::ReWire);
    EXPECT_EQ(map->GetDevicePath(), L"Rack");
    EXPECT_EQ(map->GetInputTranspose(), -2);
    EXPECT_EQ(map->GetReWireBus(), 9);
    EXPECT_EQ(map->GetInputLayout(), channel_layout::kStereo);
    EXPECT_EQ(map->GetDeviceDefinition(), nullptr);
  }

  // Version 2 presets: stored kinds above 3 are one lower, so 5 is SysEx
  // data and 3 stays 3.
  const std::string presetTree = Tree({{kFolderKind, 0}, {kPreset, 1}, {kPreset, 1}});
  const std::string v2Presets =
      ChunkBytes().Varint(2).Byte(5).Varint(3).Raw("xyz").Varint(3).Byte(3 | 0x40).Varint(9).Byte(64);
  ASSERT_EQ(ReadBytes(Form({{"base", BaseData(2)}, {"tree", presetTree}, {"pres", v2Presets}})),
            ProjectFile::kOlderVersion);
  {
    auto* sysex = static_cast<Preset*>(root_->FindFirst(ObjectType::Preset));
    EXPECT_EQ(sysex->GetKind(), preset_kind::kSysEx);
    ASSERT_EQ(sysex->GetDataSize(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sysex->GetData()), 3), "xyz");
    auto* bank = static_cast<Preset*>(DatabaseObject::FindNext(root_, sysex));
    EXPECT_EQ(bank->GetKind(), preset_kind::kProgramBankMsb);
    EXPECT_EQ(bank->GetProgramNumber(), 9);
    EXPECT_EQ(bank->GetLowNote(), 64);
    EXPECT_EQ(bank->GetHighNote(), 64);
  }

  // Version 21 projects hold an extra text between the two images.
  const std::string v21Project = ChunkBytes().Varint(1).Byte(1).Byte(40).Text("a.png").Text("old").Text("b.png");
  ASSERT_EQ(ReadBytes(Form({{"base", BaseData(21)}, {"tree", Tree({{kProject, 0}})}, {"proj", v21Project}})),
            ProjectFile::kOlderVersion);
  {
    auto* project = static_cast<Project*>(root_);
    EXPECT_EQ(project->GetWindowImagePath(), MakeAbsolutePath(project->GetFolderPath(), L"a.png"));
    EXPECT_EQ(project->GetTimelineImagePath(), MakeAbsolutePath(project->GetFolderPath(), L"b.png"));
    EXPECT_EQ(project->GetTimelineImageOpacity(), 40);
    EXPECT_EQ(project->GetFilePath(), FilePath());
  }
}

// The data of the first chunk with the id in a written file.
std::string ChunkData(const std::string& file, const std::string& id) {
  const std::size_t at = file.find(id);
  if (at == std::string::npos || at + 8 > file.size()) return {};
  std::uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= std::uint32_t(std::uint8_t(file[at + 4 + i])) << (8 * i);
  return file.substr(at + 8, size);
}

// A local bank's kind byte marks its key range, but no key bytes follow:
// the marks a file gives are written back as they were, and a bank made
// here marks the range it has.
TEST_F(PropertyChunksTest, LocalBanksKeepTheirKeyRangeMarks) {
  const std::string tree = Tree({{kFolderKind, 0}, {kPreset, 1}, {kPreset, 1}, {kPreset, 1}, {kPreset, 1}});
  const std::string presets =
      ChunkBytes().Varint(2).Byte(0x89).Varint(3).Byte(0x49).Varint(4).Byte(0x09).Varint(5).Byte(0xC9);
  ASSERT_EQ(ReadBytes(Form({{"base", BaseData(27)}, {"tree", tree}, {"pres", presets}})), kFileOk);
  EXPECT_EQ(ChunkData(WriteBytes(*root_), "pres"), presets);

  auto* bank = static_cast<Preset*>(root_->FindFirst(ObjectType::Preset));
  EXPECT_EQ(bank->GetKind(), preset_kind::kLocalBank);
  bank->SetNoteRange(token, 60, 60);
  EXPECT_EQ(ChunkData(WriteBytes(*root_), "pres").substr(0, 2), ChunkBytes().Varint(2).Byte(0x49).Str())
      << "a range set here is marked as it is";
}

TEST_F(PropertyChunksTest, SoundPathsToDevicesAndForeignHostsAreNotOpened) {
  struct Case {
    std::string path;
    bool refused;
  };
  const Case cases[] = {
      {"\\\\otherhost\\share\\take.wav", true},
      {"//otherhost/share/take.wav", true},
      {"\\\\.\\COM1", true},
      {"\\\\?\\C:\\audio\\take.wav", true},
      {"C:\\audio\\NUL.wav", true},
      {"C:\\audio\\take.wav", false},
      {"take.wav", false},
  };
  const std::string tree = Tree({{kFolderKind, 0}, {kSound, 1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string soun = ChunkBytes().Varint(2).Byte(0).Varint(0).Varint(0).Varint(0).Varint(0).Text(c.path);
    ASSERT_EQ(ReadBytes(Form({{"base", BaseData(27)}, {"tree", tree}, {"soun", soun}})), kFileOk);
    auto* sound = static_cast<Sound*>(root_->FindFirst(ObjectType::Sound));
    // Without a project the path stays as written.
    EXPECT_EQ(ToUtf8(sound->GetFilePath()), c.path);
    EXPECT_TRUE(sound->IsMissing());
    EXPECT_EQ(report_.refusedSoundPaths.size(), c.refused ? 1u : 0u);
  }
  // A share path on the project file's own host still opens.
  EXPECT_TRUE(MayOpenSoundPath(L"\\\\Studio\\share\\a.wav", L"\\\\studio\\projects\\p.tvk"));
  EXPECT_FALSE(MayOpenSoundPath(L"\\\\other\\share\\a.wav", L"\\\\studio\\projects\\p.tvk"));
}

TEST_F(PropertyChunksTest, NegativePositionsAreWrittenAsZero) {
  Owned<Folder> top(new Folder);
  auto* sound = AddNamed(token, *top, new Sound(token), L"S");
  sound->SetLoopRange(token, -50, 10);
  sound->SetPunchStart(token, -7);
  WriteBytes(*top);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
  auto* read = static_cast<Sound*>(root_->FindFirst(ObjectType::Sound));
  EXPECT_GE(read->GetLoopStart(), 0);
  EXPECT_LT(read->GetLoopStart(), 1 << 20);
  EXPECT_GE(read->GetPunchStart(), 0);
  EXPECT_LT(read->GetPunchStart(), 1 << 20);
}

}  // namespace
