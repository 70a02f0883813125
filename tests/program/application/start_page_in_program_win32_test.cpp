// The Start page in Tarvik.exe (run by run_start_page.sh in a fresh prefix
// whose C:\Projects holds Demo\Demo.tvk and Band\Song1.tvk, Song2.tvk with
// a picture in each folder): the page shows, over the wallpaper, "Recent
// Projects" with the New Project tile, the root's section with Demo inline
// and the Band section;
// a click on Demo's tile opens it and shows its arrangement, a right click
// on Song1's tile opens it in the background, both tiles then carry the
// open frame, Refresh Projects List shows a project added meanwhile, the
// minus button gives one row more, the View menu turns the file dates on,
// and the setup file names them among the open projects and
// Demo among the recent ones. Demo's editor, once painted, left a picture
// of the screen in the project image cache, stamped with the file's time.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "storage/databases/file_write_time.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/storage/databases/sqlite_shell.h"

namespace {

using namespace tarvik_test;

constexpr wchar_t kProjectRoot[] = L"C:\\Projects";
constexpr int kRefreshProjectsCommand = 32914;
constexpr char kDemoFile[] = "Demo\\Demo.tvk";
constexpr char kSongFile[] = "Band\\Song1.tvk";
// The page below the tab row left of the help page (B = 21, 1600 x 1000),
// the Start tab, and Demo's and Song1's tiles.
constexpr Rect kPageArea{0, 50, 1120, 500};
constexpr Rect kTabsAndPage{0, 20, 1120, 530};
constexpr POINT kStartTab{205, 36};
constexpr POINT kDemoTile{640, 215};
constexpr POINT kSongTile{1000, 215};
constexpr POINT kViewButton{82, 63};
constexpr POINT kDecreaseButton{165, 63};

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Some key File1, File2, ... of the section names the file.
bool SectionNames(IniFile& setup, const char* section, const std::string& file) {
  for (int n = 1; n < 20; ++n) {
    const std::optional<std::string> value = setup.GetValue(section, "File" + std::to_string(n));
    if (value && EndsWith(*value, file)) return true;
  }
  return false;
}

}  // namespace

TEST(StartPageInProgram, TheTilesShowTheProjectRootAndAClickOpensAProject) {
  if (std::getenv("TARVIK_PROBE") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_start_page.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(FirstStartWritesTheSetup());
  {
    IniFile setup(ProgramSetupFile());
    setup.SetValue("Folders", "ProjectRootPath", ToUtf8(kProjectRoot));
    // File dates change with every run; the picture is compared without them.
    setup.SetValue("AppWindowStart", "ShowFileDetails", "0");
    setup.SetValue("Appearance", "WallpaperFile", "C:\\wallpaper.png");
    ASSERT_TRUE(setup.Save());
  }

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  // The pictures fade in over two seconds.
  Sleep(5000);
  ExpectShotMatches(window, kPageArea, "start_page_tiles");

  // Demo opens with its only arrangement in the editor, which names the tab.
  ASSERT_TRUE(ClickInWindow(window, kDemoTile));
  Sleep(3000);
  ExpectShotMatches(window, {0, 20, 400, 30}, "start_page_opened_tabs");
  // Back on the Start page, Song1 opens without leaving it.
  ASSERT_TRUE(ClickInWindow(window, kStartTab));
  Sleep(1500);
  POINT song = kSongTile;
  ClientToScreen(window, &song);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(song) + L" sleep 0.3 click 3"));
  Sleep(3000);
  ExpectShotMatches(window, kTabsAndPage, "start_page_open_tiles");

  // A project added to the root shows below Demo after Refresh Projects List.
  ASSERT_TRUE(CopyFileW(L"C:\\Projects\\Band\\Song2.tvk", L"C:\\Projects\\Extra.tvk", TRUE));
  PostMessageW(window, WM_COMMAND, kRefreshProjectsCommand, 0);
  Sleep(3000);
  ExpectShotMatches(window, kPageArea, "start_page_refreshed");

  // The minus button makes the tiles smaller: one row more.
  ASSERT_TRUE(ClickInWindow(window, kDecreaseButton));
  Sleep(1500);
  ExpectShotMatches(window, kPageArea, "start_page_smaller_tiles");
  // The View menu's first item shows the file dates again.
  ASSERT_TRUE(ClickInWindow(window, kViewButton));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 5000)) << "the View menu";
  ASSERT_TRUE(Xdotool(L"key --delay 200 Down Return"));
  Sleep(1000);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
  IniFile setup(ProgramSetupFile());
  EXPECT_TRUE(SectionNames(setup, "OpenProjects", kDemoFile)) << "Demo is open";
  EXPECT_TRUE(SectionNames(setup, "OpenProjects", kSongFile)) << "Song1 is open";
  EXPECT_TRUE(SectionNames(setup, "RecentProjects", kDemoFile)) << "Demo is recent";
  EXPECT_EQ(setup.GetValue("AppWindowStart", "ShowFileDetails").value_or(""), "1");
  const int tileHeight = std::stoi(setup.GetValue("AppWindowStart", "TileHeight").value_or("0"));
  EXPECT_LT(tileHeight, 200) << "smaller tiles";
  EXPECT_GE(tileHeight, 100);
  const std::wstring demo = std::wstring(kProjectRoot) + L"\\Demo\\Demo.tvk";
  const std::string query =
      "SELECT Width, Height, FileWriteTime FROM Images WHERE IsResized=0 AND FilePath='" + ToUtf8(demo) + "';";
  const std::string pictures = SqliteShell(std::wstring(kProjectRoot) + L"\\ProjectImageCache.db", query);
  EXPECT_EQ(pictures, "1600|1000|" + std::to_string(FileWriteTimeOrZero(demo)) + "\n") << "the whole screen's picture";
}
