// Tarvik.exe's Colors dialog as a user meets it (run by
// run_colors_dialog.sh in a fresh Wine prefix): Setup > Colors... opens it
// with Apply disabled; the user types an overall track colour opacity and a
// group track luminance out of its range, then OK. The saved setup's
// [Colors] has the opacity and the luminance held to its range, and the
// palette colours the dialog did not change stay as they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/dialog_pointer_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/support/wait_until.h"
#include "tests/gui/windows/xdotool_win32.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace colors_in_program {

using namespace tarvik_test;

constexpr int kColorsCommand = 32779;
constexpr int kApply = 2086;
constexpr int kTrackOpacity = 2124;
constexpr int kGroupLuminance = 2113;

std::wstring ColorsValue(const wchar_t* key) {
  wchar_t value[512] = {};
  GetPrivateProfileStringW(L"Colors", key, L"", value, std::size(value), ProgramSetupFile().c_str());
  return value;
}

std::wstring Text(HWND control) {
  wchar_t text[64] = {};
  SendMessageW(control, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return text;
}

// Clicks into the field, selects its number and types the keys, which the
// field then shows.
void TypeInto(HWND dialog, HWND field, const wchar_t* keys, const std::wstring& typed) {
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, field)));
  ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(dialog) == field; }, 5000)) << "the click puts the caret there";
  SendMessageW(field, EM_SETSEL, 0, -1);  // what a double-click on the number selects
  ASSERT_TRUE(Xdotool(keys));
  EXPECT_TRUE(WaitUntil([&] { return Text(field) == typed; }, 5000)) << Text(field);
}

TEST(ColorsInProgram, TypedOpacityAndLuminanceReachTheSavedSetup) {
  if (std::getenv("TARVIK_COLORS_RUN") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_colors_dialog.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  const std::wstring panelBefore = ColorsValue(L"SysColorPanelBG");
  const std::wstring buttonBefore = ColorsValue(L"SysColorButton");

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND main = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kColorsCommand, 0);
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Colors", 20000);
  ASSERT_NE(dialog, nullptr) << "Setup > Colors... opens the dialog";
  SetForegroundWindow(dialog);
  Sleep(1000);  // painted after the first show
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kApply))) << "nothing changed yet";

  TypeInto(dialog, GetDlgItem(dialog, kTrackOpacity), L"key --delay 200 6 5", L"65");
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, kApply)) != FALSE; }, 5000))
      << "typing enables Apply";
  TypeInto(dialog, GetDlgItem(dialog, kGroupLuminance), L"key --delay 200 minus 3 0 0", L"-300");
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, GetDlgItem(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Colors") == nullptr; }, 10000))
      << "OK closes the dialog";

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  EXPECT_EQ(ColorsValue(L"TrackColorOpacity"), L"65");
  EXPECT_EQ(ColorsValue(L"GroupTrackLumOffset"), L"-255");
  if (!panelBefore.empty()) EXPECT_EQ(ColorsValue(L"SysColorPanelBG"), panelBefore);
  if (!buttonBefore.empty()) EXPECT_EQ(ColorsValue(L"SysColorButton"), buttonBefore);
}

}  // namespace colors_in_program
