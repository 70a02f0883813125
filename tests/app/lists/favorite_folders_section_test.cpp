/*
 * Checks how favourite folders are written to and read from their setup section. One test saves a
 * list and loads it into a fresh one; the other loads hand-written sections over a list that
 * already holds a folder, to show when the load replaces it. Both look at the paths and at the
 * result flags.
 */
#include "app/lists/favorite_folders_section.h"

#include <gtest/gtest.h>

#include "app/lists/favorite_folders.h"
#include "app/setup/path_placeholders.h"
#include "core/setup/ini_file.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

const PlaceholderFolders kFavoritePlaces{L"C:\\Users\\Me\\Documents", L"C:\\Program Files\\Tarvik\\", L"C:\\AppData"};

class FavoriteFoldersSectionTest : public tarvik_test::SetupFileTest {
 protected:
  FavoriteFolderList LoadedFavorites(const std::string& text, FavoriteFoldersLoad& result) {
    FavoriteFolderList list;
    // Seeds one folder so that an untouched list differs from one replaced by nothing.
    list.Insert(L"C:\\kept", 0);
    result = LoadFavoriteFolders(*SetupWith(text), kFavoritePlaces, list);
    return list;
  }
};

TEST_F(FavoriteFoldersSectionTest, SavedFoldersComeBackWithTheirPlaceholders) {
  FavoriteFolderList list;
  list.showFullPath = true;
  list.Insert(L"C:\\Users\\Me\\Documents\\Loops", 0);
  // An empty path must keep its place and count towards FolderCount.
  list.Insert(L"", 1);
  list.Insert(L"D:\\Samples", 2);
  IniFile setup(NextPath());
  SaveFavoriteFolders(setup, kFavoritePlaces, list);
  EXPECT_EQ(setup.GetValue("FavoriteFolders", "FolderCount"), "3");
  // Only checks that the literal path was not stored, without fixing the placeholder's spelling.
  EXPECT_NE(setup.GetValue("FavoriteFolders", "Path1"), "C:\\Users\\Me\\Documents\\Loops");
  FavoriteFolderList back;
  const FavoriteFoldersLoad load = LoadFavoriteFolders(setup, kFavoritePlaces, back);
  EXPECT_TRUE(load.listReplaced);
  EXPECT_TRUE(load.showFullPathChanged);
  EXPECT_TRUE(back.showFullPath);
  EXPECT_EQ(back.Paths(), list.Paths());
}

TEST_F(FavoriteFoldersSectionTest, TheCountDecidesWhetherTheListIsReplaced) {
  const struct {
    const char* text;
    bool replaced;
    std::vector<std::wstring> paths;
  } cases[] = {
      {"", false, {L"C:\\kept"}},
      {"[FavoriteFolders]\r\nFolderCount=0\r\nPath1=C:\\a\r\n", false, {L"C:\\kept"}},
      {"[FavoriteFolders]\r\nFolderCount=x\r\n", false, {L"C:\\kept"}},
      {"[FavoriteFolders]\r\nFolderCount=-1\r\nPath1=C:\\a\r\n", true, {}},
      {"[FavoriteFolders]\r\nFolderCount=2000000000\r\nPath1=C:\\a\r\nPath3=C:\\c\r\n", true, {L"C:\\a"}},
  };
  // A count of 0 or a non-number keeps the list, while -1 empties it. With the huge count, reading
  // ends at the absent Path2, so Path3 is not taken.
  for (const auto& c : cases) {
    FavoriteFoldersLoad load;
    EXPECT_EQ(LoadedFavorites(c.text, load).Paths(), c.paths) << c.text;
    EXPECT_EQ(load.listReplaced, c.replaced) << c.text;
  }
}

}  // namespace
