// Import by file type: each kind of file becomes its tree, the content
// decides the kind, and files no importer takes fail with -987.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/filework/import_file_by_type.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/project_save.h"
#include "tests/app/filework/filework_fixtures.h"

using namespace tarvik_test;

namespace {

class ImportByTypeTest : public FileWorkTest {
 protected:
  // Imports into the project; the root is kept for inspection.
  FileStatus Import(const std::wstring& path, bool skipImported = true, const DatabaseObject* copyFolder = nullptr) {
    if (root_ != nullptr) root_->Delete(token);
    root_ = nullptr;
    const ImportRequest request{project.get(), copyFolder, skipImported};
    return ImportFileByType(token, path, request, &root_, services_);
  }
  ~ImportByTypeTest() override {
    if (root_ != nullptr) root_->Delete(token);
  }

  DatabaseObject* root_ = nullptr;
  int bankPrograms_ = -1;
  ImportServices services_{[this](LockToken&, Preset&, int count) { bankPrograms_ = count; }};
};

TEST_F(ImportByTypeTest, EveryKindOfFileBecomesItsTree) {
  Owned<Project> saved(new Project);
  (new Folder)->AttachChild(token, *saved, nullptr);
  const std::wstring projectPath = folder.Path(L"Song.tvk");
  ASSERT_EQ(SaveProjectFile(token, *saved, projectPath), kFileOk);

  struct Case {
    const wchar_t* name;
    std::string bytes;
    FileStatus status;
    ObjectType rootType;
  };
  const Case cases[] = {
      {L"Song.tvk", "", kFileOk, ObjectType::Project},
      {L"tune.mid", TinyMidiFile(), kImportedIntoFolder, ObjectType::Folder},
      {L"take.wav", TinyWave(), kFileOk, ObjectType::Sound},
      {L"wave named as anything.snd", TinyWave(), kFileOk, ObjectType::Sound},
      {L"patches.TXT", "[cubase parse file]\n[device name] Synth\n[p1, 5] Strings\n", kImportedIntoFolder,
       ObjectType::Folder},
      {L"lead.fxp", TinyProgramFile("Lead"), kFileOk, ObjectType::Preset},
      {L"Strings.FXB", TinyBankFile({"One", "Two"}), kFileOk, ObjectType::Preset},
      {L"Init.syx", std::string("\xF0\x43\x10\xF7", 4), kFileOk, ObjectType::Preset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    const std::wstring path = c.bytes.empty() ? projectPath : Write(c.name, c.bytes);
    EXPECT_EQ(Import(path), c.status);
    ASSERT_NE(root_, nullptr);
    EXPECT_EQ(root_->GetType(), c.rootType);
  }
}

TEST_F(ImportByTypeTest, SoundsArriveCleanAndNamedAfterTheirFile) {
  const std::wstring path = Write(L"take.wav", TinyWave(4));
  ASSERT_EQ(Import(path), kFileOk);
  auto* sound = static_cast<Sound*>(root_);
  EXPECT_EQ(sound->GetName(), L"take");
  EXPECT_EQ(sound->GetFilePath(), path);
  EXPECT_EQ(sound->GetLength(), 4);
  EXPECT_FALSE(sound->IsModified());
  EXPECT_FALSE(sound->IsContentDirty());
}

TEST_F(ImportByTypeTest, PresetFilesGiveNamedPresetsOfTheirKind) {
  struct Case {
    const wchar_t* file;
    std::string bytes;
    const wchar_t* name;
    std::int32_t kind;
    int bankPrograms;
  };
  const Case cases[] = {
      {L"lead.fxp", TinyProgramFile("Lead"), L"Lead", preset_kind::kPluginState, -1},
      {L"Strings.FXB", TinyBankFile({"One", "Two", "Three"}), L"Strings", preset_kind::kPluginBankState, 3},
      {L".fxb", TinyBankFile({"One"}), L".fxb", preset_kind::kPluginBankState, 1},
      {L"Init.SYX", std::string("\xF0\x43\x10\xF7", 4), L"Init", preset_kind::kSysEx, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.file));
    bankPrograms_ = -1;
    ASSERT_EQ(Import(Write(c.file, c.bytes)), kFileOk);
    auto* preset = static_cast<Preset*>(root_);
    EXPECT_EQ(preset->GetName(), c.name);
    EXPECT_EQ(preset->GetKind(), c.kind);
    EXPECT_GT(preset->GetDataSize(), 0u);
    EXPECT_EQ(bankPrograms_, c.bankPrograms);
  }
}

TEST_F(ImportByTypeTest, APresetFileAloneGivesItsPresetAndAnyOtherFileNone) {
  Preset* bank = ImportPluginPresetFile(token, Write(L"Strings.FXB", TinyBankFile({"One", "Two"})), services_);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->GetName(), L"Strings");
  EXPECT_EQ(bank->GetKind(), preset_kind::kPluginBankState);
  EXPECT_EQ(bankPrograms_, 2);
  bank->Delete(token);
  const std::string program = TinyProgramFile("Lead");
  for (const auto& [name, bytes] : std::vector<std::pair<const wchar_t*, std::string>>{
           {L"wave.fxp", TinyWave()}, {L"cut.fxp", program.substr(0, program.size() - 1)}, {L"empty.fxp", ""}}) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(ImportPluginPresetFile(token, Write(name, bytes)), nullptr);
  }
  EXPECT_EQ(ImportPluginPresetFile(token, folder.Path(L"missing.fxp")), nullptr);
}

TEST_F(ImportByTypeTest, FilesNoImporterTakesOrThatCannotBeOpened) {
  const std::string header = "[cubase parse file] ";  // 20 bytes
  struct Case {
    const wchar_t* name;
    std::string bytes;
    FileStatus status;
  };
  const Case cases[] = {
      // The name picks the AIFF reader, whose form check refuses a WAVE.
      {L"x.aif", TinyWave(), kFileUnsupported},
      {L"short.txt", header, kFileUnsupported},
      {L"bom.txt", "\xEF\xBB\xBF" + header, kFileUnsupported},
      {L"large.txt", header + std::string(0x80000 - header.size(), 'x'), kFileUnsupported},
      {L"notes.txt", "just some words that are not a patch script", kFileUnsupported},
      {L"empty.bin", "", kFileUnsupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(Import(Write(c.name, c.bytes)), c.status);
  }
  EXPECT_EQ(Import(folder.Path(L"missing.wav")), kFileNotFound);
  // One byte more than the header is taken as a script; one that names no
  // program, junk after the header too, is refused instead of becoming an
  // empty folder.
  EXPECT_EQ(Import(Write(L"long.txt", header + "\n")), kFileCorrupt);
  EXPECT_EQ(Import(Write(L"junk.txt", header + "\n\x01\x02 [x]\n%%%\n")), kFileCorrupt);
  EXPECT_EQ(root_, nullptr);
}

// A sound file cut off after some of its frames gives a sound of those
// frames, clean and not missing, and says so by its status.
TEST_F(ImportByTypeTest, ASoundFileThatEndsEarlyImportsWhatItHolds) {
  const struct {
    const wchar_t* name;
    std::string bytes;
  } cases[] = {
      {L"cut.wav", EndingEarly(TinyWave(8), 8, 5)},
      {L"cut.aif", EndingEarly(TinyAiff(8), 8, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    ASSERT_EQ(Import(Write(c.name, c.bytes)), kImportedCutShort);
    ASSERT_NE(root_, nullptr);
    ASSERT_EQ(root_->GetType(), ObjectType::Sound);
    auto* sound = static_cast<Sound*>(root_);
    EXPECT_EQ(sound->GetLength(), 5);
    EXPECT_FALSE(sound->IsModified());
    EXPECT_FALSE(sound->IsMissing());
  }
  EXPECT_EQ(Import(Write(L"whole.aif", TinyAiff(3))), kFileOk);
}

TEST_F(ImportByTypeTest, ASoundThatTheProjectUsesIsImportedOnlyWhenAllowed) {
  const std::wstring path = Write(L"x.wav", TinyWave());
  auto* used = new Sound(token);
  used->AttachChild(token, *project, nullptr);
  used->SetFilePath(token, path);
  EXPECT_EQ(Import(path), kFileAlreadyImported);
  EXPECT_EQ(root_, nullptr);
  EXPECT_EQ(Import(path, false), kFileOk);
}

TEST_F(ImportByTypeTest, ACopiedSoundStaysInsideTheProjectFolder) {
  project->SetFilePath(token, folder.Path(L"Song") + L"/Song.tvk");
  std::filesystem::create_directories(std::filesystem::path(folder.Path(L"Song")));
  auto* dots = new Folder;
  dots->AttachChild(token, *project, nullptr);
  dots->SetName(token, L"..");
  const std::wstring source = Write(L"take.wav", TinyWave());
  ASSERT_EQ(Import(source, true, dots), kFileOk);
  const std::wstring copy = static_cast<Sound*>(root_)->GetFilePath();
  EXPECT_TRUE(IsInsideFolder(project->GetFolderPath(), copy)) << ToUtf8(copy);
  EXPECT_EQ(ReadFileBytes(copy), TinyWave());
}

}  // namespace
