// Tarvik.exe's Preferences dialog as a user meets it (run by
// run_preferences_dialog.sh in a fresh Wine prefix): Setup > Preferences...
// opens it; the user goes to the Play/Record page with the tab keys, types
// a maximum take count, presses F1 in the field (the main window's help
// sidebar, open after the first start, closes: once for the press and
// release) and OK, then closes the program. The saved setup's
// [Preferences] holds the new MaxCompTakes and every other key of the
// section as it was, and the help sidebar is saved closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/app/application/dialog_pointer_win32.h"
#include "tests/app/application/preferences_pages_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace preferences_in_program {

using namespace tarvik_test;

constexpr int kTakeCount = 2484;
constexpr int kPlayRecordTab = 2;

using Section = std::map<std::wstring, std::wstring>;

Section PreferencesSection() {
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetPrivateProfileSectionW(L"Preferences", buffer.data(), static_cast<DWORD>(buffer.size()),
                                                 ProgramSetupFile().c_str());
  Section section;
  for (std::size_t at = 0; at < length;) {
    const std::wstring line(buffer.c_str() + at);
    at += line.size() + 1;
    const std::size_t equals = line.find(L'=');
    if (equals != std::wstring::npos) section[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return section;
}

// The saved PageOpen of each window's help sidebar ("1" or "0").
std::wstring SavedHelpSidebars() {
  std::wstring names(32768, L'\0');
  const DWORD length = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()),
                                                      ProgramSetupFile().c_str());
  std::wstring saved;
  for (std::size_t at = 0; at < length;) {
    const std::wstring name(names.c_str() + at);
    at += name.size() + 1;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, L"Help") != 0) continue;
    wchar_t open[8] = {};
    GetPrivateProfileStringW(name.c_str(), L"PageOpen", L"", open, 8, ProgramSetupFile().c_str());
    saved += open;
  }
  return saved;
}

TEST(PreferencesInProgram, ATypedTakeCountReachesTheSavedSetupAlone) {
  if (std::getenv("TARVIK_PREFERENCES_RUN") == nullptr)
    GTEST_SKIP() << "runs in a fresh prefix (run_preferences_dialog.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  const Section before = PreferencesSection();
  ASSERT_EQ(before.count(L"MaxCompTakes"), 1u) << "the first start wrote the section";
  ASSERT_NE(before.at(L"MaxCompTakes"), L"12");
  const std::wstring helpBefore = SavedHelpSidebars();
  ASSERT_EQ(helpBefore, L"1") << "a first start saves the main window's help sidebar open";

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND main = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenPreferencesDialog(main, process.dwProcessId);
  ASSERT_NE(dialog, nullptr) << "Setup > Preferences... opens the dialog";
  std::string why;
  HWND takes = ShowPreferencesTab(dialog, kPlayRecordTab, kTakeCount, why);
  ASSERT_NE(takes, nullptr) << "the Play/Record page shows its take count: " << why;
  ASSERT_TRUE(TypeIntoField(dialog, takes, L"12", why)) << why;
  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(dialog, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(dialog, all), {all.width, all.height}, "preferences_in_program");
  }
  // F1 in the dialog's field toggles the main window's help sidebar; the
  // key's release leaves it so.
  ASSERT_TRUE(Xdotool(L"key F1"));
  Sleep(1500);
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, GetDlgItem(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Preferences") == nullptr; },
                        20000))
      << "OK closes the dialog";

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  Section expected = before;
  expected[L"MaxCompTakes"] = L"12";
  EXPECT_EQ(PreferencesSection(), expected);
  EXPECT_EQ(SavedHelpSidebars(), L"0") << "F1 in the dialog toggled the help sidebar once";
}

}  // namespace preferences_in_program
