// The product menu's guide items in Tarvik.exe (run by
// run_guide_commands.sh in a fresh prefix): Tarvik Guide, Key Shortcuts and
// Release History, chosen with the keyboard in the menu a click on the
// menu bar's first button opens, each bring the help window to the front on
// its own page of the guide, as the window's pictures show; the one help
// window serves all three.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/program/application/menu_bar_clicks_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The product menu's button, first on the menu bar (B = 21).
constexpr POINT kProductMenuButton{20, 10};

// The shown windows of the process titled "Help".
int CountHelpWindows(DWORD processId) {
  int count = 0;
  for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, L"Help"); w != nullptr;
       w = FindWindowExW(nullptr, w, nullptr, L"Help")) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == processId && IsWindowVisible(w)) ++count;
  }
  return count;
}

}  // namespace

TEST(GuideCommandsInProgram, EachGuideItemOfTheProductMenuOpensTheHelpWindowAtItsPage) {
  if (std::getenv("TARVIK_GUIDE_COMMANDS_RUN") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_guide_commands.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  // The items after About, the separator skipped by the arrow keys.
  struct Case {
    const wchar_t* keys;
    const char* shot;
  } cases[] = {{L"Down Down", "guide_command_guide"},
               {L"Down Down Down", "guide_command_key_shortcuts"},
               {L"Down Down Down Down", "guide_command_release_history"}};
  for (const Case& c : cases) {
    POINT button = kProductMenuButton;
    ClientToScreen(window, &button);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = MenuOpenedByClickAt(process.dwProcessId, button)) != nullptr; }, 30000))
        << "the product menu did not open";
    ASSERT_TRUE(Xdotool(L"key --delay 150 " + std::wstring(c.keys) + L" Return"));
    HWND help = WaitForProcessWindowTitled(process.dwProcessId, L"Help", 20000);
    ASSERT_NE(help, nullptr) << c.shot;
    const Rect area = ClientArea(help);
    Sleep(1500);
    ExpectShotMatches(help, area, c.shot);
    EXPECT_EQ(GetForegroundWindow(), help) << c.shot << ": the help window comes to the front";
  }
  EXPECT_EQ(CountHelpWindows(process.dwProcessId), 1) << "the items reuse the shown help window";
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
}
