// Opening, creating and merging projects: the limit and the duplicate
// check (also for another spelling of an open file's path), the read with
// the wait cursor, a wrapped non-project root, the messages by status, and
// a merge into an open project.

#include "app/openprojects/open_project_file.h"

#include <gtest/gtest.h>

#include "model/arrangement/arrangement.h"
#include "tests/app/openprojects/project_commands_fixture.h"

using namespace tarvik_test;

namespace {

class OpenProjectFileTest : public ProjectCommandsTest {
 protected:
  Project* Opened() const { return static_cast<Project*>(static_cast<DatabaseObject*>(reference_.Get())); }
  // A saved project with one arrangement named name.
  std::wstring WriteSongWith(const std::wstring& file, const std::wstring& arrangementName) {
    return WriteProjectFile(file, [&](LockToken& token, Project& project) {
      auto* arrangement = new Arrangement(token);
      arrangement->SetName(token, arrangementName);
      arrangement->AttachChild(token, project, nullptr);
    });
  }
  // The file at path with one byte replaced.
  void PatchByte(const std::wstring& path, std::size_t at, char value) {
    std::string bytes = ReadFileBytes(path);
    ASSERT_LT(at, bytes.size());
    bytes[at] = value;
    WriteFileBytes(path, bytes);
  }

  ObjectRef reference_;
};

// The format version is the third and fourth byte of the base chunk, the
// first chunk of the form.
constexpr std::size_t kFormatVersionByte = 22;

TEST_F(OpenProjectFileTest, OpensAProjectAsAnUnmodifiedListedAndRecentProject) {
  const std::wstring path = WriteSongWith(L"Song.tvk", L"Verse");
  ASSERT_TRUE(OpenProjectFile(reference_, path));
  ASSERT_NE(Opened(), nullptr);
  EXPECT_EQ(projects_.Projects(), std::vector<Project*>{Opened()});
  EXPECT_EQ(Opened()->GetFilePath(), path);
  EXPECT_EQ(Opened()->GetName(), L"Song");
  EXPECT_FALSE(Opened()->IsModified());
  EXPECT_FALSE(Opened()->GetFirstChild()->IsModified());
  EXPECT_EQ(Opened()->GetFirstChild()->GetName(), L"Verse");
  EXPECT_EQ(recent_.Entries().front(), path);
  EXPECT_EQ(searchedProjects_, std::vector<std::wstring>{path});
  EXPECT_EQ(waitsBegun_, 1);
  EXPECT_EQ(waitsEnded_, 1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(dialogRuns_, 0);
}

TEST_F(OpenProjectFileTest, AutomaticPluginSearchFollowsTheSetting) {
  services_.pluginAutoSearch = [] { return false; };
  ASSERT_TRUE(OpenProjectFile(reference_, WriteSongWith(L"Song.tvk", L"A")));
  EXPECT_TRUE(searchedProjects_.empty());
}

TEST_F(OpenProjectFileTest, AtTheLimitNothingOpensAndNoDialogRuns) {
  OpenPlaceholders(10);
  const std::wstring path = WriteSongWith(L"Song.tvk", L"A");
  EXPECT_FALSE(OpenProjectFile(reference_, L""));
  EXPECT_FALSE(OpenProjectFile(reference_, path));
  EXPECT_EQ(dialogRuns_, 0);
  EXPECT_EQ(projects_.Count(), 10u);
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].text, L"Reached limit of open projects. Close another project first.");
  EXPECT_FALSE(messages_[0].error);
  EXPECT_TRUE(recent_.Entries().empty());
}

TEST_F(OpenProjectFileTest, TheLimitIsCheckedAgainWhenTheDialogLetAnotherOpenIn) {
  OpenPlaceholders(9);
  const std::wstring path = WriteSongWith(L"Song.tvk", L"A");
  // While the file dialog runs, something else fills the last place.
  services_.chooseProjectFile = [&] {
    OpenPlaceholders(1);
    return path;
  };
  EXPECT_FALSE(OpenProjectFile(reference_, L""));
  EXPECT_EQ(projects_.Count(), 10u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, L"Reached limit of open projects. Close another project first.");
}

TEST_F(OpenProjectFileTest, AnOpenFileIsNeverOpenedTwiceHoweverItsPathIsSpelled) {
  const std::wstring path = WriteSongWith(L"Song.tvk", L"A");
  ObjectRef first;
  ASSERT_TRUE(OpenProjectFile(first, path));
  std::wstring upper = path;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  const std::wstring viaParent = InFolder(L"Sub") + L"\\..\\Song.tvk";
  for (const std::wstring& spelling : {path, upper, viaParent}) {
    SCOPED_TRACE(std::string(spelling.begin(), spelling.end()));
    messages_.clear();
    EXPECT_FALSE(OpenProjectFile(reference_, spelling));
    EXPECT_EQ(reference_.Get(), first.Get()) << "the caller shows the open project";
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, L"Project file is already open.");
    EXPECT_FALSE(messages_[0].error);
  }
  EXPECT_EQ(projects_.Count(), 1u);
}

TEST_F(OpenProjectFileTest, TheDuplicateCheckIsMadeAgainAfterTheDialog) {
  const std::wstring path = WriteSongWith(L"Song.tvk", L"A");
  ObjectRef meanwhile;
  services_.chooseProjectFile = [&] {
    EXPECT_TRUE(OpenProjectFile(meanwhile, path));
    return path;
  };
  EXPECT_FALSE(OpenProjectFile(reference_, L""));
  EXPECT_EQ(projects_.Count(), 1u);
  EXPECT_EQ(reference_.Get(), meanwhile.Get());
}

TEST_F(OpenProjectFileTest, ANonProjectRootOpensInsideANewUnsavedProject) {
  const std::wstring path = WriteFolderFile(L"Loose.tvk");
  ASSERT_TRUE(OpenProjectFile(reference_, path));
  ASSERT_NE(Opened(), nullptr);
  EXPECT_TRUE(Opened()->GetFilePath().empty());
  EXPECT_EQ(Opened()->GetName(), Project().GetName()) << "the new project keeps its default name";
  ASSERT_EQ(Opened()->GetChildCount(), 1);
  EXPECT_EQ(Opened()->GetFirstChild()->GetName(), L"Loose folder");
  EXPECT_FALSE(Opened()->IsModified());
  EXPECT_EQ(projects_.Count(), 1u);
}

TEST_F(OpenProjectFileTest, MessagesByStatus) {
  struct Case {
    const char* what;
    std::function<std::wstring()> file;
    bool opened;
    std::wstring text;
    bool error;
  };
  const Case cases[] = {
      {"older format",
       [&] {
         const std::wstring p = WriteSongWith(L"Old.tvk", L"A");
         PatchByte(p, kFormatVersionByte, 26);
         return p;
       },
       true,
       L"The 'Old.tvk' project is using an older version of the Tarvik file format.\n\n"
       L"Please note that projects saved with this Tarvik version may not open in older versions.",
       false},
      {"newer format",
       [&] {
         const std::wstring p = WriteSongWith(L"New.tvk", L"A");
         PatchByte(p, kFormatVersionByte, 28);
         return p;
       },
       false,
       L"Could not open file 'New.tvk'.\n\nThe file format used in this file is from a newer version of "
       L"Tarvik.\nPlease install the latest Tarvik release.",
       true},
      {"corrupt",
       [&] {
         // Without its tree chunk the file holds no objects.
         const std::wstring p = WriteSongWith(L"Bad.tvk", L"A");
         std::string bytes = ReadFileBytes(p);
         bytes.replace(bytes.find("tree"), 4, "xtra");
         WriteFileBytes(p, bytes);
         return p;
       },
       false, L"Could not open file 'Bad.tvk'.\n\nFile is corrupt.", true},
      {"missing", [&] { return InFolder(L"Gone.tvk"); }, false, L"Could not open file 'Gone.tvk'.\n\nFile was not found.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    const std::wstring path = c.file();
    EXPECT_EQ(OpenProjectFile(reference_, path), c.opened);
    EXPECT_EQ(reference_.Get() != nullptr, c.opened);
    if (c.opened) EXPECT_FALSE(Opened()->IsModified());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, c.text);
    EXPECT_EQ(messages_[0].error, c.error);
    // A file that did not open is not a recent project.
    EXPECT_EQ(!recent_.Entries().empty() && recent_.Entries().front() == path, c.opened);
  }
  EXPECT_EQ(projects_.Count(), 1u);
  EXPECT_EQ(waitsBegun_, waitsEnded_);
}

TEST_F(OpenProjectFileTest, NoChosenFileOpensNothingSilently) {
  EXPECT_FALSE(OpenProjectFile(reference_, L""));
  EXPECT_EQ(dialogRuns_, 1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(projects_.Count(), 0u);
}

TEST_F(OpenProjectFileTest, NewProjectHandsOutTheUnsavedOneOrRefusesAtTheLimit) {
  OpenNewProject(reference_);
  ASSERT_NE(Opened(), nullptr);
  Project* unsaved = Opened();
  OpenNewProject(reference_);
  EXPECT_EQ(Opened(), unsaved) << "no second unsaved project";
  OpenPlaceholders(9);
  OpenNewProject(reference_);
  EXPECT_EQ(Opened(), unsaved) << "at the limit the unsaved project is still handed out";
  EXPECT_TRUE(messages_.empty());
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    unsaved->SetFilePath(hold, InFolder(L"Saved.tvk"));
  }
  OpenNewProject(reference_);
  EXPECT_EQ(reference_.Get(), nullptr);
  EXPECT_EQ(projects_.Count(), 10u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, L"Reached limit of open projects. Close another project first.");
}

TEST_F(OpenProjectFileTest, MergeCopiesTheFilesObjectsIntoTheOpenProject) {
  ASSERT_TRUE(OpenProjectFile(reference_, WriteSongWith(L"Song.tvk", L"Verse")));
  const std::wstring other = WriteSongWith(L"Other.tvk", L"Chorus");
  MergeProjectFile(reference_, other);
  std::vector<std::wstring> names;
  for (DatabaseObject* o = Opened()->FindFirst(ObjectType::Arrangement); o; o = DatabaseObject::FindNext(Opened(), o))
    names.push_back(o->GetName());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Verse", L"Chorus"}));
  EXPECT_TRUE(Opened()->IsModified());
  EXPECT_EQ(projects_.Count(), 1u);
  EXPECT_TRUE(messages_.empty());

  MergeProjectFile(reference_, InFolder(L"Gone.tvk"));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, L"Could not open file 'Gone.tvk'.\n\nFile was not found.");
  EXPECT_TRUE(messages_[0].error);

  ObjectRef closed;
  messages_.clear();
  MergeProjectFile(closed, other);
  EXPECT_TRUE(messages_.empty()) << "a closed target reads nothing";
}

TEST_F(OpenProjectFileTest, MergingANonProjectRootMergesNothing) {
  ASSERT_TRUE(OpenProjectFile(reference_, WriteSongWith(L"Song.tvk", L"Verse")));
  MergeProjectFile(reference_, WriteFolderFile(L"Loose.tvk"));
  EXPECT_EQ(Opened()->GetChildCount(), 1);
  EXPECT_FALSE(Opened()->IsModified());
}

}  // namespace
