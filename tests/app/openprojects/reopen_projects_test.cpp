// Reopening the projects of the last run: the command line before the
// record, the record's keys, the limit, one new project for any number of
// empty items, a file never opened twice, and the editors and front
// project handed to the pages.

#include "app/openprojects/reopen_projects.h"

#include <gtest/gtest.h>

#include "app/openprojects/saved_open_projects.h"
#include "app/setup/path_placeholders.h"
#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/sounds/sound.h"
#include "tests/app/openprojects/project_commands_fixture.h"

using namespace tarvik_test;

namespace {

class ReopenProjectsTest : public ProjectCommandsTest {
 protected:
  ReopenProjectsTest() {
    views_.rebuildPages = [this] { ++rebuilds_; };
    views_.openEditor = [this](Project& project, DatabaseObject& object) {
      editors_.push_back(GetFileNamePart(project.GetFilePath()) + L":" + object.GetName() +
                         (object.GetType() == ObjectType::Arrangement ? L"(arrangement)" : L"(sound)"));
    };
    views_.showProject = [this](Project& project) { shown_ = GetFileNamePart(project.GetFilePath()); };
    views_.showNamed = [this](Project& project) { named_ = GetFileNamePart(project.GetFilePath()); };
  }
  static std::wstring GetFileNamePart(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

  // [OpenProjects] with the given lines below it.
  void Reopen(const std::string& lines, const std::vector<std::wstring>& arguments = {}) {
    const std::wstring path = InFolder(L"setup.ini");
    WriteFileBytes(path, "[OpenProjects]\n" + lines);
    IniFile setup(path);
    ReopenProjectsAtStart(arguments, setup, PlaceholderFolders{}, views_);
  }
  std::string Utf8Path(const std::wstring& name) { return ToUtf8(InFolder(name)); }
  std::vector<std::wstring> OpenNames() const {
    std::vector<std::wstring> names;
    for (const Project* p : projects_.Projects()) names.push_back(p->GetFilePath().empty() ? L"(new)" : p->GetName());
    return names;
  }
  std::wstring WriteSong(const std::wstring& file) {
    return WriteProjectFile(file, [](LockToken& token, Project& project) {
      for (const wchar_t* name : {L"Intro", L"Verse"}) {
        auto* sound = new Sound(token);
        sound->AttachChild(token, project, nullptr);
        sound->SetName(token, name);
      }
      auto* arrangement = new Arrangement(token);
      arrangement->SetName(token, L"Verse");
      arrangement->AttachChild(token, project, nullptr);
    });
  }

  ReopenViews views_;
  int rebuilds_ = 0;
  std::vector<std::wstring> editors_;
  std::wstring shown_;
  std::wstring named_;
};

TEST_F(ReopenProjectsTest, ReopensTheListWithEditorsAndTheFrontProject) {
  WriteSong(L"A.tvk");
  WriteSong(L"B.tvk");
  Reopen("File1=" + Utf8Path(L"A.tvk") + "\nEditor1=Verse\nFile2=" + Utf8Path(L"B.tvk") +
         "\nEditor2=Intro\nFile3=\nFile4=" + Utf8Path(L"Gone.tvk") + "\nEditor4=Verse\nCurrentFile=" + Utf8Path(L"B.tvk") +
         "\n");
  EXPECT_EQ(OpenNames(), (std::vector<std::wstring>{L"A", L"B", L"(new)"}));
  EXPECT_EQ(rebuilds_, 1);
  EXPECT_EQ(editors_, (std::vector<std::wstring>{L"A.tvk:Verse(arrangement)", L"B.tvk:Intro(sound)"}));
  EXPECT_EQ(shown_, L"B.tvk");
  EXPECT_EQ(named_, L"") << "nothing was named on the command line";
  for (const Project* p : projects_.Projects()) EXPECT_FALSE(p->IsModified());
  EXPECT_TRUE(messages_.empty()) << "unreadable items are skipped silently";
}

TEST_F(ReopenProjectsTest, WhatIsReopened) {
  WriteSong(L"A.tvk");
  WriteSong(L"B.tvk");
  WriteFolderFile(L"Loose.tvk");
  std::string eleven;
  for (int i = 1; i <= 11; ++i) {
    WriteSong(L"P" + std::to_wstring(i) + L".tvk");
    eleven += "File" + std::to_string(i) + "=" + Utf8Path(L"P" + std::to_wstring(i) + L".tvk") + "\n";
  }
  const std::string a = Utf8Path(L"A.tvk"), b = Utf8Path(L"B.tvk");
  struct Case {
    const char* what;
    std::string lines;
    std::vector<std::wstring> arguments;
    std::vector<std::wstring> opened;
  };
  const Case cases[] = {
      {"an argument with a question mark is passed over for the next valid one",
       "File1=" + a + "\n", {L"x?.tvk", FromUtf8(b), FromUtf8(a)}, {L"B"}},
      {"a valid relative argument reopens nothing", "File1=" + a + "\n", {L"B.tvk"}, {}},
      {"an empty argument gives one new project", "File1=" + a + "\n", {L""}, {L"(new)"}},
      {"three empty items give one new project", "File1=\nFile2=\nFile3=\n", {}, {L"(new)"}},
      {"a missing File3 ends the list", "File1=" + a + "\nFile2=" + b + "\nFile4=" + a + "\n", {}, {L"A", L"B"}},
      {"the same file listed twice opens once", "File1=" + a + "\nFile2=" + b + "\nFile3=" + a + "\n", {}, {L"A", L"B"}},
      {"another spelling of an open file opens nothing", "File1=" + a + "\nFile2=" + ToUtf8(InFolder(L"x\\..\\A.TVK")) + "\n",
       {}, {L"A"}},
      {"a file without a project is skipped", "File1=" + Utf8Path(L"Loose.tvk") + "\nFile2=" + a + "\n", {}, {L"A"}},
      {"eleven listed: ten open, unreadable ones do not count",
       "File1=" + Utf8Path(L"Gone.tvk") + "\n" + [&] {
         std::string shifted;
         for (int i = 1; i <= 11; ++i)
           shifted += "File" + std::to_string(i + 1) + "=" + Utf8Path(L"P" + std::to_wstring(i) + L".tvk") + "\n";
         return shifted;
       }(),
       {},
       {L"P1", L"P2", L"P3", L"P4", L"P5", L"P6", L"P7", L"P8", L"P9", L"P10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    projects_.CloseAll();
    Reopen(c.lines, c.arguments);
    EXPECT_EQ(OpenNames(), c.opened);
  }
}

TEST_F(ReopenProjectsTest, AFileNamedOnTheCommandLineIsShownAsOpeningShowsIt) {
  const std::wstring a = WriteSong(L"A.tvk");
  WriteSong(L"B.tvk");
  Reopen("File1=" + Utf8Path(L"B.tvk") + "\nCurrentFile=" + Utf8Path(L"B.tvk") + "\n", {a});
  EXPECT_EQ(OpenNames(), (std::vector<std::wstring>{L"A"}));
  EXPECT_EQ(named_, L"A.tvk");
  EXPECT_EQ(shown_, L"");
  EXPECT_TRUE(editors_.empty());
}

TEST_F(ReopenProjectsTest, AFileOpenedBeforeIsNotOpenedAgain) {
  const std::wstring a = WriteSong(L"A.tvk");
  Reopen("", {a});
  Reopen("File1=" + ToUtf8(a) + "\n");
  EXPECT_EQ(projects_.Count(), 1u);
}

// A file the user named on the command line and that does not open says
// why, as the open command does; the setup file's list stays quiet.
TEST_F(ReopenProjectsTest, ANamedFileThatDoesNotOpenGetsItsMessage) {
  constexpr std::size_t kFormatVersionByte = 22;
  std::string newer = ReadFileBytes(WriteSong(L"New.tvk"));
  newer[kFormatVersionByte] = 28;
  WriteFileBytes(InFolder(L"New.tvk"), newer);
  std::string corrupt = ReadFileBytes(WriteSong(L"Bad.tvk"));
  corrupt.replace(corrupt.find("tree"), 4, "xtra");
  WriteFileBytes(InFolder(L"Bad.tvk"), corrupt);
  const struct {
    const wchar_t* file;
    std::wstring text;
  } cases[] = {
      {L"New.tvk", L"Could not open file 'New.tvk'.\n\nThe file format used in this file is from a newer version of "
                   L"Tarvik.\nPlease install the latest Tarvik release."},
      {L"Bad.tvk", L"Could not open file 'Bad.tvk'.\n\nFile is corrupt."},
      {L"Gone.tvk", L"Could not open file 'Gone.tvk'.\n\nFile was not found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.file));
    messages_.clear();
    Reopen("", {InFolder(c.file)});
    EXPECT_EQ(projects_.Count(), 0u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, c.text);
    EXPECT_TRUE(messages_[0].error);
    messages_.clear();
    Reopen("File1=" + Utf8Path(c.file) + "\n");
    EXPECT_TRUE(messages_.empty());
  }
}

TEST_F(ReopenProjectsTest, TheRecordRoundTripsThroughTheSetupFile) {
  const PlaceholderFolders folders{InFolder(L""), L"", L""};
  SavedOpenProjects record;
  record.items = {{InFolder(L"A.tvk"), L"Verse \u00FC"}, {L"", L""}, {L"D:\\B.tvk", L""}};
  record.currentFile = InFolder(L"A.tvk");
  const std::wstring path = InFolder(L"saved.ini");
  {
    IniFile setup(path);
    record.Save(setup, folders);
    ASSERT_TRUE(setup.Save());
  }
  const std::string text = ReadFileBytes(path);
  EXPECT_NE(text.find("File1=<Documents>"), std::string::npos) << text;
  EXPECT_NE(text.find("File2="), std::string::npos) << text;
  EXPECT_EQ(text.find("Editor2"), std::string::npos) << "no key for an empty editor name";
  IniFile setup(path);
  SavedOpenProjects read;
  ASSERT_TRUE(read.Load(setup, folders));
  ASSERT_EQ(read.items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.items[i].projectFilePath, record.items[i].projectFilePath);
    EXPECT_EQ(read.items[i].editorName, record.items[i].editorName);
  }
  EXPECT_EQ(read.currentFile, record.currentFile);
}

TEST_F(ReopenProjectsTest, TheRecordFollowsTheOpenProjectList) {
  OpenPlaceholders(2);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    projects_.Add(hold, new Project());
  }
  const SavedOpenProjects record = RecordOpenProjects(
      projects_, projects_.Projects()[1], [](const Project& p) { return L"Editor of " + p.GetName(); });
  ASSERT_EQ(record.items.size(), 3u);
  EXPECT_EQ(record.items[0].projectFilePath, projects_.Projects()[0]->GetFilePath());
  EXPECT_EQ(record.items[0].editorName, L"Editor of Placeholder0");
  EXPECT_TRUE(record.items[2].projectFilePath.empty());
  EXPECT_TRUE(record.items[2].editorName.empty()) << "an unsaved project records no editor";
  EXPECT_EQ(record.currentFile, projects_.Projects()[1]->GetFilePath());
}

}  // namespace
