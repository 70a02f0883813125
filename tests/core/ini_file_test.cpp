#include "core/setup/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;
using tarvik_test::WriteFileBytes;
using tarvik_test::ReadFileBytes;

class IniFileTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::wstring path = folder.Path(L"Tarvik.ini");
};

TEST_F(IniFileTest, ParsesTheLinesAsTheyStand) {
  WriteFileBytes(path,
            "early=dropped\r\n"
            "[Main] ; comment\r\n"
            " key = value \r\n"
            "x\r\n"
            "a=b=c\n"
            "dup=first\n"
            "dup=second\n"
            "plain comment line\n"
            "[Open\n"
            "a[Side]=x\n"
            "[Main]\n"
            "dup=other section\n"
            "last=no line end");
  IniFile ini(path);
  EXPECT_EQ(ini.GetValue("Main", "early"), std::nullopt);
  EXPECT_EQ(ini.GetValue("Main", " key "), " value ");
  EXPECT_EQ(ini.GetValue("Main", "a"), "b=c");
  EXPECT_EQ(ini.GetValue("Main", "dup"), "first");
  EXPECT_EQ(ini.GetValue("Main", "x"), std::nullopt);
  EXPECT_EQ(ini.GetValue("main", "a"), std::nullopt) << "names compare exactly";
  EXPECT_EQ(ini.GetValue("Side", "last"), std::nullopt);
  EXPECT_EQ(ini.GetValue("Main", "last"), std::nullopt) << "the second [Main] is hidden behind the first";
  EXPECT_TRUE(ini.HasSection("Side")) << "a section without entries is there";
  EXPECT_FALSE(ini.HasSection("Open"));
  EXPECT_FALSE(ini.IsModified());
}

TEST_F(IniFileTest, ByteOrderMarkAndUnreadableLinesDoNotEndTheFile) {
  WriteFileBytes(path, "\xEF\xBB\xBF[A]\r\n\tindented=1\r\n\xC3\x96l=2\r\nafter=3\r\n[B]\r\nk=v\r\n");
  {
    IniFile ini(path);
    EXPECT_EQ(ini.GetValue("A", "after"), "3");
    EXPECT_EQ(ini.GetValue("B", "k"), "v");
    EXPECT_EQ(ini.GetValue("A", "\tindented"), std::nullopt) << "kept, not read";
    EXPECT_TRUE(ini.SetValue("A", "new", "4"));
  }
  EXPECT_EQ(ReadFileBytes(path), "[A]\r\n\tindented=1\r\n\xC3\x96l=2\r\nafter=3\r\nnew=4\r\n\r\n[B]\r\nk=v\r\n")
      << "saving keeps what it could not read";
}

TEST_F(IniFileTest, SetValueChangesTheFirstAndAppendsTheRest) {
  WriteFileBytes(path, "[A]\nk=1\nk=2\n");
  {
    IniFile ini(path);
    EXPECT_TRUE(ini.SetValue("A", "k", "changed"));
    EXPECT_TRUE(ini.SetValue("A", "k2", "x"));
    EXPECT_TRUE(ini.SetInt("B", "n", -42));
    EXPECT_TRUE(ini.SetValue("C", "q", "\"quoted\""));
    EXPECT_TRUE(ini.SetValue("C", "one", "\""));
    EXPECT_TRUE(ini.SetValue("C", "empty", "\"\""));
    EXPECT_EQ(ini.GetUnquotedValue("C", "q"), "quoted");
    EXPECT_EQ(ini.GetUnquotedValue("C", "one"), std::nullopt);
    EXPECT_EQ(ini.GetUnquotedValue("C", "empty"), "");
    EXPECT_EQ(ini.GetUnquotedValue("A", "k"), std::nullopt) << "present but unquoted";
    EXPECT_TRUE(ini.IsModified());
  }
  EXPECT_EQ(ReadFileBytes(path),
            "[A]\r\nk=changed\r\nk=2\r\nk2=x\r\n\r\n[B]\r\nn=-42\r\n\r\n[C]\r\nq=\"quoted\"\r\none=\"\r\nempty=\"\"\r\n");
}

TEST_F(IniFileTest, TextsThatWouldInjectEntriesAreRefused) {
  IniFile ini(path);
  const struct {
    std::string section, key, value;
  } refused[] = {
      {"A", "k", "x\r\n[Folders]\r\nPluginPath=evil"},
      {"A", "k", "x\ny=1"},
      {"A", "k", std::string("x\0y", 3)},
      {"A", "k=1", "v"},
      {"A", "[Folders]", "v"},
      {"A]\r\n[B", "k", "v"},
      {"A]", "k", "v"},
      {"A", "\xEF\xBB\xBFk", "v"},  // such lines are kept but never read back
      {"A", "\tk", "v"},
  };
  for (const auto& c : refused) EXPECT_FALSE(ini.SetValue(c.section, c.key, c.value)) << c.value;
  EXPECT_FALSE(ini.IsModified());
  EXPECT_TRUE(ini.SetValue("A", "k", "a = [b] ; c"));
  ASSERT_TRUE(ini.Save());
  IniFile again(path);
  EXPECT_EQ(again.GetValue("A", "k"), "a = [b] ; c");
}

TEST_F(IniFileTest, SaveWritesSectionsWithCrLfAndReplacesTheFile) {
  IniFile ini(path);
  ini.SetValue("A", "k1", "1");
  ini.SetValue("A", "k2", "2");
  ini.SetValue("B", "only", "x");
  ini.Clear();
  ini.SetValue("A", "k1", "1");
  ini.SetValue("A", "k2", "2");
  ini.SetValue("B", "", "");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(ReadFileBytes(path), "[A]\r\nk1=1\r\nk2=2\r\n\r\n[B]\r\n=\r\n");
  EXPECT_FALSE(FileExists(path + L"Temp001")) << "no temporary file is left";
  EXPECT_TRUE(ini.IsModified()) << "saving does not clear the flag";
}

TEST_F(IniFileTest, SavingAnUnreadFileKeepsItsContent) {
  WriteFileBytes(path, "[A]\r\nk=v\r\n");
  {
    IniFile ini(path);
    ASSERT_TRUE(ini.Save());
  }
  EXPECT_EQ(ReadFileBytes(path), "[A]\r\nk=v\r\n");
  const std::wstring fresh = folder.Path(L"fresh.ini");
  IniFile ini(fresh);
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(ReadFileBytes(fresh), "");
}

// Stand-in for a disk that fills up during the save.
FileError FullDisk(NativeFile, const void*, std::uint32_t, std::uint32_t* done) {
  *done = 0;
  return FileError::DiskFull;
}

TEST_F(IniFileTest, AFailedSaveLeavesTheOldFile) {
  WriteFileBytes(path, "[A]\r\nk=old\r\n");
  IniFile ini(path);
  ini.SetValue("A", "k", "new");
  {
    NativeFileCalls calls = DefaultFileSystemCalls();
    calls.write = FullDisk;
    ScopedFileSystemCalls scope(calls);
    EXPECT_FALSE(ini.Save());
  }
  EXPECT_EQ(ReadFileBytes(path), "[A]\r\nk=old\r\n");
  EXPECT_FALSE(FileExists(path + L"Temp001"));
  const std::wstring inMissingFolder = folder.Path(L"missing\\x.ini");
  IniFile nowhere(inMissingFolder);
  nowhere.SetValue("A", "k", "v");
  EXPECT_FALSE(nowhere.Save());
}

TEST_F(IniFileTest, RecognisesTheSetupFileOfAnApplication) {
  const struct {
    const wchar_t* name;
    bool matches;
  } cases[] = {{L"Tarvik.ini", true}, {L"Tarvik.Ini", true}, {L"Tarvik.INI", true}, {L"Tarvik.ini2", false}};
  for (const auto& c : cases) {
    const std::wstring file = folder.Path(c.name);
    WriteFileBytes(file, "[Identity]\r\nApplicationName=Tarvik\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.IsSetupFileOf(L"Tarvik"), c.matches) << c.name;
    EXPECT_FALSE(ini.IsSetupFileOf(L"tarvik"));
  }
}

}  // namespace
