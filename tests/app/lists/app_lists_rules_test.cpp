// Favourite folders, existing plug-in scan folders, dragged file kinds and
// the cascade of new windows.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/lists/dragged_file_kind.h"
#include "app/lists/favorite_folders.h"
#include "app/lists/plugin_scan_folders.h"
#include "app/lists/window_cascade.h"
#include "gui/views/drag_helper.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;

TEST(FavoriteFolders, EditsInsertSetAndRemoveByIndex) {
  FavoriteFolderList list;
  EXPECT_TRUE(list.Insert(L"C:\\b", 0));   // into an empty list
  EXPECT_TRUE(list.Insert(L"C:\\a", 0));   // before the first
  EXPECT_TRUE(list.Insert(L"C:\\d", 9));   // past the end: appended
  EXPECT_TRUE(list.Insert(L"C:\\c", -1));  // negative: appended
  EXPECT_EQ(list.Paths(), (std::vector<std::wstring>{L"C:\\a", L"C:\\b", L"C:\\d", L"C:\\c"}));
  EXPECT_TRUE(list.Set(2, L"C:\\x"));
  EXPECT_TRUE(list.Set(-3, L"C:\\y"));
  EXPECT_TRUE(list.Set(7, L"C:\\z"));
  EXPECT_EQ(list.Paths(), (std::vector<std::wstring>{L"C:\\a", L"C:\\b", L"C:\\x", L"C:\\c", L"C:\\y", L"C:\\z"}));
  EXPECT_TRUE(list.Remove(0));
  for (const int missing : {5, 7, -1}) EXPECT_FALSE(list.Remove(missing)) << missing;
  EXPECT_EQ(list.Paths(), (std::vector<std::wstring>{L"C:\\b", L"C:\\x", L"C:\\c", L"C:\\y", L"C:\\z"}));
}

TEST(PluginScanFolders, OnlyExistingAbsoluteFoldersOnceEachWhateverTheirCase) {
  TempFolder root;
  std::filesystem::create_directories(std::filesystem::path(root.Path(L"b")));
  std::filesystem::create_directories(std::filesystem::path(root.Path(L"a")));
#ifndef _WIN32
  // A file system that tells case apart: the same name in other letters
  // is another folder, yet still the same scan folder for the program.
  std::filesystem::create_directories(std::filesystem::path(root.Path(L"B")));
#endif
  const std::set<std::wstring> folders =
      ExistingPluginScanFolders({root.Path(L"b"), root.Path(L"missing"), root.Path(L"B"), root.Path(L"a")});
  EXPECT_EQ(folders, (std::set<std::wstring>{root.Path(L"a"), root.Path(L"b")}));
  EXPECT_TRUE(ExistingPluginScanFolders({L"", L"a", L"relative\\folder", L""}).empty());
}

TEST(DraggedFileKinds, ByTheNamesEnding) {
  const struct {
    const wchar_t* path;
    std::int32_t kind;
  } cases[] = {
      {L"C:\\x\\a.mid", kDraggedMidiFile},   {L"C:\\x\\b.AIFF", kDraggedSoundFile},
      {L"C:\\x\\c.aif", kDraggedSoundFile},  {L"C:\\x\\d.Wav", kDraggedSoundFile},
      {L"C:\\x\\a.tvk", kDraggedProject},    {L"C:\\x\\Song.TVK", kDraggedProject},
      {L"C:\\x\\.mid", kDraggedOther},       {L"C:\\x\\.tvk", kDraggedOther},
      {L"C:\\x\\readme.txt", kDraggedOther}, {L"a.mi", kDraggedOther},
      {L"", kDraggedOther},
  };
  for (const auto& c : cases) EXPECT_EQ(DraggedFileKindOf(c.path), c.kind) << std::filesystem::path(c.path);
}

TEST(WindowCascade, NewWindowsStepDownAndRightUntilTheirPlaceIsFree) {
  std::vector<Point> shown;
  std::vector<Point> placed;
  for (int i = 0; i < 3; ++i) {
    placed.push_back(CascadeWindowPosition({100, 100}, 300, 0, 1000, shown));
    shown.push_back(placed.back());
  }
  EXPECT_EQ(placed, (std::vector<Point>{{100, 100}, {120, 120}, {140, 140}}));
  // A window elsewhere does not move it.
  EXPECT_EQ(CascadeWindowPosition({500, 100}, 300, 0, 1000, shown), (Point{500, 100}));
}

TEST(WindowCascade, NearTheBottomYJumpsBackWhileXKeepsGrowing) {
  // Height 300 in a work area 0..460: the lowest top that fits is 160.
  std::vector<Point> shown;
  std::vector<Point> placed;
  for (int i = 0; i < 5; ++i) {
    placed.push_back(CascadeWindowPosition({100, 120}, 300, 0, 460, shown));
    shown.push_back(placed.back());
  }
  EXPECT_EQ(placed, (std::vector<Point>{{100, 120}, {120, 140}, {140, 160}, {160, 120}, {180, 140}}));
  // A window taller than the work area goes no higher than its top.
  EXPECT_EQ(CascadeWindowPosition({0, 50}, 900, 40, 460, {{0, 50}}), (Point{20, 40}));
}

}  // namespace
