// The default files the program carries, written by a first run into a
// fresh Documents folder and read back by their own readers: the device
// definitions by the project-file reader, the themes by the colour setup,
// the note map as a setup-format file.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/documents/default_file_table.h"
#include "app/documents/documents_folder.h"
#include "core/catalogue/text_catalogue.h"
#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "gui/controls/color_setup.h"
#include "model/devices/device_definition.h"
#include "storage/projectfile/project_save.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::ReadFileBytes;

class DefaultFilesReadBack : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
    DocumentsFolder::Create(temp_.Path(L""), documents_);
  }
  std::wstring FileOf(const DefaultFileResource& file) const {
    return JoinPath(JoinPath(JoinPath(documents_, L"Library"), file.folder), file.fileName);
  }

  TextCatalogue catalogue_;
  tarvik_test::TempFolder temp_;
  std::wstring documents_;
};

TEST_F(DefaultFilesReadBack, EveryFileIsItsResourceByteForByte) {
  for (const DefaultFileResource& file : kDefaultFiles) {
    SCOPED_TRACE(file.resourceId);
    const std::string_view resource = ProgramDefaultFile(file.resourceId);
    ASSERT_FALSE(resource.empty());
    EXPECT_EQ(ReadFileBytes(FileOf(file)), std::string(resource));
  }
  // The sizes the themes and the note map ship with (the note map in the
  // note map writer's form, a blank line between its sections).
  const std::pair<int, std::size_t> sizes[] = {{744, 762}, {745, 761}, {746, 760}, {747, 2738}};
  for (const auto& [id, size] : sizes) EXPECT_EQ(ProgramDefaultFile(id).size(), size) << id;
}

TEST_F(DefaultFilesReadBack, DeviceDefinitionsReadAsProjectFiles) {
  for (int row = 0; row < 5; ++row) {
    const DefaultFileResource& file = kDefaultFiles[row];
    SCOPED_TRACE(ToUtf8(file.fileName));
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* root = nullptr;
    ASSERT_EQ(LoadProjectFile(token, FileOf(file), nullptr, &root), kFileOk);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetType(), ObjectType::DeviceDefinition);
    std::wstring name(file.fileName);
    EXPECT_EQ(root->GetName() + L".tvk", name);
    // Every definition offers the controllers; all but the effect device
    // the 128 programs.
    EXPECT_NE(root->FindFirst(ObjectType::Parameter), nullptr);
    EXPECT_EQ(root->FindFirst(ObjectType::Preset) != nullptr, row != 0);
    root->Delete(token);
  }
}

TEST_F(DefaultFilesReadBack, ThemesReadByTheColourSetup) {
  struct Theme {
    int row;
    std::uint8_t trackOpacity;
    ColorValue timelineFill;
  } themes[] = {{5, 100, 0x303030}, {6, 50, 0x2F2F2F}, {7, 25, 0xFFFFFF}};
  for (const Theme& theme : themes) {
    SCOPED_TRACE(theme.row);
    IniFile file(FileOf(kDefaultFiles[theme.row]));
    EXPECT_TRUE(file.IsSetupFileOf(L"Tarvik"));
    ColorSetup setup;
    setup.SetStartupDefaults();
    setup.TrackColorOpacity = 1;
    setup.Load(file);
    EXPECT_EQ(setup.TrackColorOpacity, theme.trackOpacity);
    EXPECT_EQ(setup.timelineFill, theme.timelineFill);
  }
}

TEST_F(DefaultFilesReadBack, NoteMapHoldsTheDrumKit) {
  IniFile file(FileOf(kDefaultFiles[8]));
  EXPECT_TRUE(file.IsSetupFileOf(L"Tarvik"));
  EXPECT_EQ(file.GetValue("NoteMap", "Version"), "1");
  EXPECT_EQ(file.GetValue("NoteMap", "DrumMap"), "1");
  EXPECT_EQ(file.GetValue("NoteMap", "Note027"), "1,FFFFFFFF,High Q");
  EXPECT_EQ(file.GetValue("NoteMap", "Note036"), "1,FFFFFFFF,Kick Drum 1");
  EXPECT_EQ(file.GetValue("NoteMap", "Note087"), "1,FFFFFFFF,Open Surdo");
  for (const char* disabled : {"Note000", "Note026", "Note088", "Note127"})
    EXPECT_EQ(file.GetValue("NoteMap", disabled), "0") << disabled;
}

}  // namespace
