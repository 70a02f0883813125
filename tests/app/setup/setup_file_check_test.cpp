#include "app/setup/setup_file_check.h"

#include <fmt/xchar.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/setup/damaged_setup_file.h"
#include "app/setup/default_setup_text.h"
#include "core/messages/message_texts.h"
#include "core/platform/native_file.h"
#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::ReadFileBytes;
using tarvik_test::WriteFileBytes;

std::string Default() { return std::string(DefaultSetupText()); }

// The default text up to the line that opens the section.
std::string CutBefore(const std::string& section) {
  const std::string text = Default();
  return text.substr(0, text.find("[" + section + "]"));
}

std::string LastProfileSection() {
  const std::string text = Default();
  const std::size_t count = text.find("EditorCount=");
  return "Editor" + text.substr(count + 12, text.find('\r', count) - count - 12);
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  text.replace(text.find(what), what.size(), with);
  return text;
}

class SetupFileCheckTest : public ::testing::Test {
 protected:
  tarvik_test::TempFolder folder_;
  const std::wstring path_ = folder_.Path(L"Tarvik.ini");
};

TEST_F(SetupFileCheckTest, DamagedFilesAreToldFromSoundOnes) {
  const std::string profile = LastProfileSection();
  struct Case {
    const char* what;
    std::string bytes;
    SetupFileDamage damage;
  };
  const Case cases[] = {
      {"the default text", Default(), SetupFileDamage::kNone},
      {"with a UTF-8 byte-order mark", "\xEF\xBB\xBF" + Default(), SetupFileDamage::kNone},
      {"a window section per window",
       Replaced(Default(), "WindowCount=0", "WindowCount=1") + "\r\n[Window1]\r\nWindowType=Browser\r\n",
       SetupFileDamage::kNone},
      {"empty", "", SetupFileDamage::kEmpty},
      {"a byte-order mark alone", "\xEF\xBB\xBF", SetupFileDamage::kEmpty},
      {"UTF-16", std::string("\xFF\xFE[\0I\0]\0\r\0\n\0", 12), SetupFileDamage::kUtf16},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0[\0I\0]", 8), SetupFileDamage::kUtf16},
      {"zero bytes", Default().substr(0, 4000) + std::string(4000, '\0'), SetupFileDamage::kBinary},
      {"not UTF-8", Replaced(Default(), "ApplicationName=Tarvik", "ApplicationName=T\xE4rvik"),
       SetupFileDamage::kBinary},
      {"text without entries", "Dear diary,\r\n[today] was fine.\r\n", SetupFileDamage::kNoEntries},
      {"cut before [Settings]", CutBefore("Settings"), SetupFileDamage::kCutShort},
      {"cut inside the profiles", CutBefore("Editor3"), SetupFileDamage::kCutShort},
      {"cut inside the last profile's regions", CutBefore(profile + "Region2"), SetupFileDamage::kCutShort},
      {"short of its window sections", Replaced(Default(), "WindowCount=0", "WindowCount=2") + "\r\n[Window1]\r\n",
       SetupFileDamage::kCutShort},
      {"without its name", Replaced(Default(), "ApplicationName=Tarvik", "Application=Tarvik"),
       SetupFileDamage::kCutShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(path_, c.bytes);
    EXPECT_EQ(FindSetupFileDamage(path_), c.damage);
  }
  EXPECT_EQ(FindSetupFileDamage(folder_.Path(L"none.ini")), SetupFileDamage::kNone);
}

TEST_F(SetupFileCheckTest, AFileOverTheLargestSetupFileIsDamaged) {
  WriteFileBytes(path_, Default());
  std::filesystem::resize_file(std::filesystem::path(path_), IniFile::kLargestFile + 1);
  EXPECT_EQ(FindSetupFileDamage(path_), SetupFileDamage::kTooLarge);
}

TEST_F(SetupFileCheckTest, BackupsNeverOverwriteEarlierOnes) {
  WriteFileBytes(folder_.Path(L"Tarvik Damaged 001.ini"), "earlier");
  WriteFileBytes(path_, "first");
  EXPECT_EQ(KeepDamagedSetupFile(path_), folder_.Path(L"Tarvik Damaged 002.ini"));
  WriteFileBytes(path_, "second");
  EXPECT_EQ(KeepDamagedSetupFile(path_), folder_.Path(L"Tarvik Damaged 003.ini"));
  EXPECT_EQ(ReadFileBytes(folder_.Path(L"Tarvik Damaged 001.ini")), "earlier");
  EXPECT_EQ(ReadFileBytes(folder_.Path(L"Tarvik Damaged 002.ini")), "first");
  EXPECT_EQ(ReadFileBytes(folder_.Path(L"Tarvik Damaged 003.ini")), "second");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path_)));
}

TEST_F(SetupFileCheckTest, ADamagedFileMakesWayForTheDefaultTextAndATextForTheUser) {
  WriteFileBytes(path_, Default());
  EXPECT_EQ(ReplaceDamagedSetupFile(path_, {1920, 1080}), std::nullopt);
  EXPECT_EQ(ReadFileBytes(path_), Default());

  const std::string damaged = CutBefore("Editor3");
  WriteFileBytes(path_, damaged);
  const std::wstring backup = folder_.Path(L"Tarvik Damaged 001.ini");
  EXPECT_EQ(ReplaceDamagedSetupFile(path_, {1920, 1080}), fmt::format(kTextDamagedSetupFileKept, path_, backup));
  EXPECT_EQ(ReadFileBytes(backup), damaged);
  IniFile setup(path_);
  EXPECT_EQ(setup.GetValue("AppWindow", "WindowPos"), "10,10,1900,1060");
  EXPECT_TRUE(setup.HasSection(LastProfileSection()));
}

TEST_F(SetupFileCheckTest, AFileThatCannotBeMovedStaysAsItIs) {
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.move = [](const std::wstring&, const std::wstring&) { return FileError::AccessDenied; };
  ScopedFileSystemCalls failing(calls);
  WriteFileBytes(path_, "");
  EXPECT_EQ(ReplaceDamagedSetupFile(path_, {1920, 1080}), fmt::format(kTextDamagedSetupFileNotKept, path_));
  EXPECT_EQ(ReadFileBytes(path_), "");
}

}  // namespace
