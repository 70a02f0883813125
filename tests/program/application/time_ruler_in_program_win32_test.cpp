// The timeline ruler in Tarvik.exe's arrangement editor (run by
// run_time_ruler.sh in a fresh Wine prefix): Open Project shows the tone
// project; a click on the ruler puts the play position there, and the
// ruler's right-click menu sets the loop at that position and switches it
// on, which shows the loop ruler above. The saved project holds the loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// In the main window's client area (1600 x 1000): a point of the main
// ruler's time area, and the rulers' part of the editor.
constexpr LONG kRulerX = 600;
constexpr LONG kRulerY = 150;
constexpr Rect kRulerArea{0, 110, 1600, 80};
// "Set Loop at Cursor" is the fifteenth item (separators are skipped).
constexpr wchar_t kToLoopAtCursor[] =
    L"Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return";

TEST(TimeRulerInProgram, AClickLocatesAndTheMenuSetsTheLoopAtTheCursor) {
  const char* probeVariable = std::getenv("TARVIK_PROBE");
  if (probeVariable == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_time_ruler.sh)";
  const std::wstring probe(probeVariable, probeVariable + std::strlen(probeVariable));
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring projectPath = WriteToneProjectNamed(L"Ruler Song");
  ASSERT_FALSE(projectPath.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, projectPath, "time_ruler_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  Sleep(1000);
  const std::vector<std::uint8_t> before = ExpectShotMatches(window, kRulerArea, "time_ruler_before");

  POINT at{kRulerX, kRulerY};
  ClientToScreen(window, &at);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 click 1 sleep 0.3 mousemove " +
                      XdotoolPoint({at.x, at.y + 300})));
  Sleep(1500);
  EXPECT_NE(ExpectShotMatches(window, kRulerArea, "time_ruler_located"), before) << "the cursor moved";

  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 click 3"));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 10000))
      << "the ruler's menu opens";
  Sleep(500);
  if (HWND menu = ShownPopupMenu(process.dwProcessId)) {
    RECT shown{};
    GetWindowRect(menu, &shown);
    const Rect area{int(shown.left), int(shown.top), int(shown.right - shown.left), int(shown.bottom - shown.top)};
    ExpectShotMatches(GetDesktopWindow(), area, "time_ruler_menu");
  }
  ASSERT_TRUE(Xdotool(std::wstring(L"key --delay 150 ") + kToLoopAtCursor));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint({at.x, at.y + 300})));
  Sleep(1500);
  ExpectShotMatches(window, kRulerArea, "time_ruler_loop");

  ASSERT_TRUE(SaveAll(window, projectPath));
  const std::string ranges = RunProbe(probe, L"project ranges \"" + projectPath + L"\"");
  std::smatch match;
  static const std::regex loop("loop 0 (\\d+) on");
  ASSERT_TRUE(std::regex_search(ranges, match, loop)) << ranges;
  EXPECT_GT(std::stoll(match[1]), 0) << ranges;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
