// Tarvik.exe driven as a user drives it (run by run_new_user.sh in a fresh
// prefix of its own, so that no window of an earlier run comes back with
// the setup file): X pointer clicks from xdotool
// open the Window menu of the menu bar and choose its "Project Window" item,
// and a further project window comes up. Under a window manager, as a user
// runs the program, the menu opens again after one was cancelled and after
// one whose item was chosen.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/program/application/menu_bar_clicks_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// Clicks the first item of the menu, "Project Window".
bool ChooseFirstItem(HWND menu) {
  RECT area{};
  GetWindowRect(menu, &area);
  return ClickAt({area.left + 40, area.top + 11});
}

// The started program's main window, the first-run question answered.
HWND StartFreshProgram(PROCESS_INFORMATION& process) {
  if (GetFileAttributesW(ProgramSetupFile().c_str()) != INVALID_FILE_ATTRIBUTES) return nullptr;  // not fresh
  if (!StartProgram({}, process)) return nullptr;
  if (!CreateDocumentsFolderWhenAsked(process.dwProcessId)) return nullptr;
  return WaitForMainWindow(process.dwProcessId);
}

TEST(ProgramMenuClick, TheWindowMenuOpensUnderAClickAndItsProjectWindowItemOpensAWindow) {
  if (std::getenv("TARVIK_MENU_CLICK") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  PROCESS_INFORMATION process{};
  HWND window = StartFreshProgram(process);
  ASSERT_NE(window, nullptr);

  // The first click may come before the frame takes clicks.
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = MenuOpenedByClickAt(process.dwProcessId, WindowMenuButton(window))) != nullptr; },
                        30000))
      << "the Window menu did not open";
  ASSERT_TRUE(ChooseFirstItem(menu));
  EXPECT_NE(WaitForProcessWindowTitled(process.dwProcessId, L"Tarvik - Window #1"), nullptr);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
}

// Under openbox with the program's windows managed (run_new_user.sh), each
// click of the menu button opens the menu: after a menu cancelled by a click
// beside it, and after one whose item was chosen. The open Window menu is
// compared with its reference picture.
TEST(ProgramMenuUnderWindowManager, TheWindowMenuOpensAgainAfterACancelledAndAChosenOne) {
  if (std::getenv("TARVIK_WINDOW_MANAGER") == nullptr) GTEST_SKIP() << "runs under openbox (run_new_user.sh)";
  PROCESS_INFORMATION process{};
  HWND window = StartFreshProgram(process);
  ASSERT_NE(window, nullptr);
  const POINT button = WindowMenuButton(window);

  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = MenuOpenedByClickAt(process.dwProcessId, button)) != nullptr; }, 30000))
      << "the Window menu did not open";
  Sleep(300);
  RECT area{};
  GetWindowRect(menu, &area);
  const Rect shown{area.left, area.top, area.right - area.left, area.bottom - area.top};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(nullptr, shown), {shown.width, shown.height}, "window_menu");
  EXPECT_TRUE(shot.referenceMatchesSize) << shown.width << " x " << shown.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << "," << shot.firstDifference.y;

  // A click on the empty Start page beside the menu cancels it.
  POINT beside{800, 500};
  ClientToScreen(window, &beside);
  ASSERT_TRUE(ClickAt(beside));
  ASSERT_TRUE(WaitUntil([&] { return ShownMenu(process.dwProcessId) == nullptr; }, 3000)) << "the menu stayed open";

  menu = MenuOpenedByClickAt(process.dwProcessId, button);
  ASSERT_NE(menu, nullptr) << "the Window menu did not open again after it was cancelled";
  ASSERT_TRUE(ChooseFirstItem(menu));
  HWND projectWindow = WaitForProcessWindowTitled(process.dwProcessId, L"Tarvik - Window #1");
  EXPECT_NE(projectWindow, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenu(process.dwProcessId) == nullptr; }, 3000));

  // The project window that came up goes (it hides), uncovering the button.
  if (projectWindow != nullptr) {
    PostMessageW(projectWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(projectWindow); }, 5000));
  }
  Sleep(500);
  menu = MenuOpenedByClickAt(process.dwProcessId, button);
  EXPECT_NE(menu, nullptr) << "the Window menu did not open again after an item was chosen";
  if (menu != nullptr) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
}

}  // namespace
