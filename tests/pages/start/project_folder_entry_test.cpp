/*
 * Checks how a folder on disk becomes a tree of projects and sub-folders, which names count as
 * projects or pictures, and what a missing file or root gives. The scan tests create real files in
 * a temporary folder, run ScanProjectRoot on it and walk the entries it returns. The tree owns its
 * entries, so the root has to stay alive while a test looks at its children.
 */
#include "pages/start/project_folder_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "tests/pages/start/project_tree_files.h"

namespace {

class ProjectFolderScanTest : public ::testing::Test {
 protected:
  void Make(const std::wstring& relative) { tarvik_test::MakeFileBelow(root_, relative); }
  static wchar_t Separator() { return tarvik_test::kNativeSeparator; }
  std::wstring Root() const { return root_.Path(L""); }

  // The names of the entry's children, "/" after folders.
  static std::vector<std::wstring> Names(const ProjectFolderEntry& entry) {
    std::vector<std::wstring> names;
    for (const auto& child : entry.children) names.push_back(child->name + (child->isFolder ? L"/" : L""));
    // Sorted so that the comparison does not depend on the order in which the file system lists
    // its entries.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Returns a pointer into the tree, or null when no child has this name.
  static const ProjectFolderEntry* Child(const ProjectFolderEntry& entry, const std::wstring& name) {
    for (const auto& child : entry.children)
      if (child->name == name) return child.get();
    return nullptr;
  }

  tarvik_test::TempFolder root_;
};

}  // namespace

TEST(ProjectFileNames, ProjectsAndPicturesByTheirEndingInAnyCase) {
  // Only the last ending counts, so a .bak copy is no project, while a bare ".tvk" is one.
  const std::pair<const wchar_t*, bool> projects[] = {
      {L"Song.tvk", true}, {L"SONG.TVK", true}, {L".tvk", true}, {L"tvk", false},
      {L"Song.tvk.bak", false}, {L"Song.tv", false},
  };
  for (const auto& [name, project] : projects) EXPECT_EQ(IsProjectFileName(name), project) << name;
  const std::pair<const wchar_t*, bool> pictures[] = {
      {L"a.jpg", true}, {L"a.PNG", true}, {L"a.Bmp", true}, {L"a.gif", false}, {L"a.jpeg", false},
  };
  for (const auto& [name, picture] : pictures) EXPECT_EQ(IsProjectPictureName(name), picture) << name;
}

TEST_F(ProjectFolderScanTest, ProjectsFoldersAndPicturesOfTheTree) {
  Make(L"Top.tvk");
  Make(L"Notes.txt");
  Make(L"Band/One.tvk");
  Make(L"Band/Two.TVK");
  Make(L"Band/cover.png");
  Make(L"Band/back.JPG");
  Make(L"Empty/readme.txt");
  Make(L"Only/Deeper/Lone.tvk");

  const auto root = ScanProjectRoot(Root() + Separator());
  EXPECT_EQ(root->path, Root());  // one trailing separator dropped
  EXPECT_EQ(root->name, GetFileNamePart(Root()));
  // Folders without projects are dropped; a folder holding only a folder with
  // projects stays.
  const std::wstring band = L"Band";
  const std::wstring only = L"Only";
  // "Empty" is missing because it holds just a text file, and Notes.txt gets no entry of its own.
  EXPECT_EQ(Names(*root), (std::vector<std::wstring>{band + L"/", only + L"/", L"Top"}));
  // Project files come before the sub-folders.
  EXPECT_FALSE(root->children.front()->isFolder);

  const ProjectFolderEntry* bandEntry = Child(*root, band);
  ASSERT_NE(bandEntry, nullptr);
  EXPECT_EQ(Names(*bandEntry), (std::vector<std::wstring>{L"One", L"Two"}));
  for (const auto& project : bandEntry->children) {
    EXPECT_EQ(project->picturePaths.size(), 2u) << project->name;  // every project gets every picture
    EXPECT_FALSE(project->modificationText.empty());
    EXPECT_TRUE(project->children.empty());
  }
  // Pictures belong to the projects in their own folder; those in Band do not reach a project
  // above it.
  EXPECT_TRUE(Child(*root, L"Top")->picturePaths.empty());

  // Sub-folders are named by their path below the root.
  const ProjectFolderEntry* onlyEntry = Child(*root, only);
  ASSERT_NE(onlyEntry, nullptr);
  ASSERT_EQ(onlyEntry->children.size(), 1u);
  // The name is "Only" joined with "Deeper", not "Deeper" alone.
  EXPECT_EQ(onlyEntry->children.front()->name, JoinPath(only, L"Deeper"));
}

TEST_F(ProjectFolderScanTest, FourLevelsBelowTheRootAreListedAndTheFifthIsNot) {
  Make(L"1/2/3/4/Fourth.tvk");
  Make(L"1/2/3/4/5/Fifth.tvk");
  const auto root = ScanProjectRoot(Root());
  const ProjectFolderEntry* entry = root.get();
  // Follows the single child from folder 1 down to folder 4 and stops at a level with any other
  // entry.
  for (int level = 1; level <= 4; ++level) {
    ASSERT_EQ(entry->children.size(), 1u) << level;
    entry = entry->children.front().get();
    ASSERT_TRUE(entry->isFolder) << level;
  }
  // Folder 5 does hold a project, yet it is not listed even as an empty folder.
  EXPECT_EQ(Names(*entry), (std::vector<std::wstring>{L"Fourth"}));
}

// The root entry is there even when nothing can be scanned, so the result can be used without a
// null check.
TEST_F(ProjectFolderScanTest, AnEmptyOrMissingRootGivesNoChildren) {
  EXPECT_TRUE(ScanProjectRoot(L"")->children.empty());
  EXPECT_TRUE(ScanProjectRoot(root_.Path(L"missing"))->children.empty());
}

TEST(ProjectModificationText, AMissingFileGivesNoText) {
  // A file that cannot be found gives an empty text and not an error.
  EXPECT_TRUE(ReadModificationText(L"no-such-folder-x/none.tvk").empty());
}
