// Tarvik.exe driven as a user drives it (run by run_new_user.sh in a fresh
// prefix of its own, so that no window of an earlier run comes back with
// the setup file): X pointer clicks from xdotool
// open the Window menu of the menu bar and choose its "Project Window" item,
// and a further project window comes up.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/xdotool_win32.h"

namespace {

using namespace tarvik_test;

TEST(ProgramMenuClick, TheWindowMenuOpensUnderAClickAndItsProjectWindowItemOpensAWindow) {
  if (std::getenv("TARVIK_MENU_CLICK") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  ASSERT_EQ(GetFileAttributesW(ProgramSetupFile().c_str()), INVALID_FILE_ATTRIBUTES) << "not a fresh prefix";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  ASSERT_TRUE(CreateDocumentsFolderWhenAsked(process.dwProcessId));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);

  // The "Window" button, third on the menu bar (B = 21, the default font):
  // its face spans x 138 to 214 of the frame's top 21 rows.
  POINT button{176, 10};
  ClientToScreen(window, &button);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    if (!ClickAt(button)) return false;
    return WaitUntil([&] { return (menu = FindProcessWindow(process.dwProcessId, L"#32768", nullptr)) != nullptr; },
                     3000);
  }, 30000)) << "the Window menu did not open";

  // Its first item, "Project Window".
  RECT area{};
  GetWindowRect(menu, &area);
  ASSERT_TRUE(ClickAt({area.left + 40, area.top + 11}));
  EXPECT_NE(WaitForProcessWindowTitled(process.dwProcessId, L"Tarvik - Window #1"), nullptr);


  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process), 0);
}

}  // namespace
