/*
 * Checks the scan of a template folder into two parallel arrays, entries and names, and the menu
 * built from them. A sub-folder is an opening marker, its contents and a closing marker, so both
 * the scan and the menu depend on balanced nesting. The scan tests build real files in a temporary
 * folder and compare the result as sorted tree text; the menu tests feed fixed lists to a
 * recording sink and compare its log.
 */
#include "app/lists/template_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/lists/template_menu.h"
#include "core/files/path_utils.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;

// The program joins paths with backslashes; the host tree's file system
// takes slashes.
std::filesystem::path TemplateFixturePath(std::wstring path) {
#ifndef _WIN32
  // Without this a backslash would be an ordinary character of one long file name on such hosts.
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/';
#endif
  return std::filesystem::path(path);
}
void MakeTemplateFixtureFile(const std::wstring& path) { std::ofstream(TemplateFixturePath(path)) << "x"; }
void MakeTemplateFixtureFolder(const std::wstring& path) { std::filesystem::create_directories(TemplateFixturePath(path)); }

// The lists as a tree whose siblings are sorted, so that the file system's
// own order does not matter: "A", "Drums[Kit]", "Old[]".
std::wstring TemplateTreeText(const TemplateList& list, std::size_t& i) {
  // Reads one level and calls itself for each folder. The index is shared by reference, so the
  // caller goes on where the inner call stopped: at a closing marker, not yet consumed, or at the
  // end.
  std::vector<std::wstring> siblings;
  while (i < list.Count() && list.entries[i] != kTemplateFolderClose) {
    if (list.entries[i] == kTemplateFolderOpen) {
      // Takes the folder's name and steps past its opening marker, so the inner call starts at the
      // first child.
      std::wstring name = list.names[i++];
      name += L"[" + TemplateTreeText(list, i) + L"]";
      EXPECT_LT(i, list.Count()) << "a folder without its closing marker";
      if (i < list.Count()) {
        EXPECT_TRUE(list.names[i].empty());
      }
      // Steps over the closing marker that ended the inner call.
      ++i;
      siblings.push_back(name);
    } else {
      siblings.push_back(list.names[i++]);
    }
  }
  std::sort(siblings.begin(), siblings.end());
  std::wstring text;
  for (const std::wstring& s : siblings) text += (text.empty() ? L"" : L" ") + s;
  return text;
}

std::wstring TemplateTreeText(const TemplateList& list) {
  EXPECT_EQ(list.entries.size(), list.names.size());
  std::size_t i = 0;
  std::wstring text = TemplateTreeText(list, i);
  // The top level also stops at a closing marker, so an unmatched one leaves i short of the count.
  EXPECT_EQ(i, list.Count()) << "a closing marker without its folder";
  return text;
}

TEST(TemplateLists, FilesAndFoldersInPreOrderWithTheirMarkers) {
  TempFolder root;
  MakeTemplateFixtureFile(root.Path(L"A.tvk"));
  MakeTemplateFixtureFolder(root.Path(L"Drums"));
  MakeTemplateFixtureFile(JoinPath(root.Path(L"Drums"), L"Kit.TVK"));
  MakeTemplateFixtureFolder(root.Path(L"Old"));
  MakeTemplateFixtureFile(root.Path(L".tvk"));       // only the extension
  MakeTemplateFixtureFile(root.Path(L"notes.txt"));  // not a template
  TemplateList list;
  // Old content shows that a rescan replaces the lists rather than adding to them.
  list.entries = {L"stale"};
  list.names = {L"stale"};
  RescanTemplateFolder(list, root.Path(L""));
  EXPECT_EQ(TemplateTreeText(list), L"A Drums[Kit] Old[]");
  // Files carry their full paths.
  const auto kit = std::find(list.names.begin(), list.names.end(), L"Kit");
  ASSERT_NE(kit, list.names.end());
  // The position in names is the position in entries, which is how a name leads to its path.
  EXPECT_EQ(list.entries[std::size_t(kit - list.names.begin())],
            JoinPath(JoinPath(root.Path(L""), L"Drums"), L"Kit.TVK"));
  const auto a = std::find(list.names.begin(), list.names.end(), L"A");
  ASSERT_NE(a, list.names.end());
  EXPECT_EQ(list.entries[std::size_t(a - list.names.begin())], JoinPath(root.Path(L""), L"A.tvk"));
}

TEST(TemplateLists, FourLevelsOfSubFoldersAreEnteredAndNoMore) {
  TempFolder root;
  std::wstring folder = root.Path(L"");
  // Each level holds its own file, so the text shows how deep the scan went. Folder 5 is missing
  // altogether, not listed as an empty "5[]".
  for (const wchar_t* level : {L"1", L"2", L"3", L"4", L"5"}) {
    folder = JoinPath(folder, level);
    MakeTemplateFixtureFolder(folder);
    MakeTemplateFixtureFile(JoinPath(folder, std::wstring(L"t") + level + L".tvk"));
  }
  TemplateList list;
  RescanTemplateFolder(list, root.Path(L""));
  EXPECT_EQ(TemplateTreeText(list), L"1[2[3[4[t4] t3] t2] t1]");
}

TEST(TemplateLists, AMissingOrUnsetFolderGivesEmptyLists) {
  TempFolder root;
  TemplateList list;
  RescanTemplateFolder(list, root.Path(L"missing"));
  EXPECT_EQ(list.Count(), 0u);
  RescanTemplateFolder(list, L"");
  EXPECT_EQ(list.Count(), 0u);
}

TemplateList TemplateMenuFixture() {
  TemplateList list;
  // Indices 1 to 3 are Drums with Kit inside, and 4 and 5 are the empty folder Old.
  list.entries = {L"C:\\T\\A.tvk", L">", L"C:\\T\\Drums\\Kit.tvk", L"<", L">", L"<", L"C:\\T\\R&B.tvk"};
  list.names = {L"A", L"Drums", L"Kit", L"", L"Old", L"", L"R&B"};
  return list;
}

TEST(TemplateMenu, EntriesBecomeItemsAndSubMenusWithTheirIndexAsId) {
  RecordingMenuSink sink;
  MenuBuilder menu(sink);
  AddTemplateMenuItems(TemplateMenuFixture(), menu, 100, 1000);
  EXPECT_EQ(menu.Depth(), 1);
  // An id is 100 plus the entry's index, and markers use up indices too: Kit is entry 2, so 102,
  // and R&B is entry 6, so 106. A sub-menu is logged when it closes, hence Kit before Drums. The
  // ampersand is doubled because a menu takes a single one as a mnemonic prefix.
  EXPECT_EQ(sink.log, (std::vector<std::wstring>{L"1:100 A", L"2:102 Kit", L"1:[2] Drums", L"1:[3] Old disabled",
                                                  L"1:106 R&&B"}));
}

TEST(TemplateMenu, ACountThatEndsInsideAFolderClosesItAndStrayMarkersAreIgnored) {
  RecordingMenuSink sink;
  MenuBuilder menu(sink);
  // Three entries take in A, the opening marker and Kit but not the closing marker, so the
  // function must close Drums itself to return to depth 1.
  AddTemplateMenuItems(TemplateMenuFixture(), menu, 10, 3);
  EXPECT_EQ(menu.Depth(), 1);
  EXPECT_EQ(sink.log, (std::vector<std::wstring>{L"1:10 A", L"2:12 Kit", L"1:[2] Drums"}));

  TemplateList stray;
  stray.entries = {L"<", L"C:\\x.tvk"};
  stray.names = {L"", L"x"};
  RecordingMenuSink strayLog;
  MenuBuilder strayMenu(strayLog);
  strayMenu.BeginSubMenuText(L"Templates");  // the caller's own sub-menu stays open
  AddTemplateMenuItems(stray, strayMenu, 0, 2);
  EXPECT_EQ(strayMenu.Depth(), 2);
  // Zero and negative counts add nothing, so the log below still holds the single item from the
  // first call.
  for (const int count : {0, -5}) AddTemplateMenuItems(stray, strayMenu, 0, count);
  EXPECT_EQ(strayLog.log, std::vector<std::wstring>{L"2:1 x"});
}

}  // namespace
