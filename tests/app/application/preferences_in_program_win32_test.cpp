// Tarvik.exe's Preferences dialog as a user meets it (run by
// run_preferences_dialog.sh in a fresh Wine prefix): Setup > Preferences...
// opens it; the user goes to the Play/Record page with the tab keys, types
// a maximum take count and presses OK, then closes the program. The saved
// setup's [Preferences] holds the new MaxCompTakes and every other key of
// the section as it was.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>

#include "tests/app/application/dialog_pointer_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

// Named, so that a unity batch's neighbours keep their own names.
namespace preferences_in_program {

using namespace tarvik_test;

constexpr int kPreferencesCommand = 32778;
constexpr int kTabs = 2461;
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

struct Search {
  int id;
  HWND found;
};

BOOL CALLBACK FindShownControl(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  if (GetDlgCtrlID(window) != search.id || !IsWindowVisible(window)) return TRUE;
  search.found = window;
  return FALSE;
}

// A shown control of the dialog or of one of its pages.
HWND ShownControl(HWND dialog, int id) {
  Search search{id, nullptr};
  EnumChildWindows(dialog, &FindShownControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST(PreferencesInProgram, ATypedTakeCountReachesTheSavedSetupAlone) {
  if (std::getenv("TARVIK_PREFERENCES_RUN") == nullptr)
    GTEST_SKIP() << "runs in a fresh prefix (run_preferences_dialog.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder());
  const Section before = PreferencesSection();
  ASSERT_EQ(before.count(L"MaxCompTakes"), 1u) << "the first start wrote the section";
  ASSERT_NE(before.at(L"MaxCompTakes"), L"12");

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND main = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kPreferencesCommand, 0);
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Preferences", 30000);
  ASSERT_NE(dialog, nullptr) << "Setup > Preferences... opens the dialog";
  SetForegroundWindow(dialog);
  HWND tabs = GetDlgItem(dialog, kTabs);
  ASSERT_NE(tabs, nullptr);

  // The first tab, then the right arrow key to the Play/Record page.
  RECT area{};
  GetWindowRect(tabs, &area);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  ASSERT_TRUE(ClickInWindow(dialog, POINT{area.left + 12, area.top + 8}));
  ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(dialog) == tabs; }, 10000)) << "the click focuses the tabs";
  const auto shownTab = [&] { return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); };
  ASSERT_TRUE(WaitUntil([&] { return shownTab() == 0; }, 10000)) << "the first tab is shown, not " << shownTab();
  for (int tab = 1; tab <= kPlayRecordTab; ++tab) {
    ASSERT_TRUE(Xdotool(L"key Right"));
    ASSERT_TRUE(WaitUntil([&] { return shownTab() == tab; }, 10000)) << "tab " << shownTab() << " instead of " << tab;
  }
  HWND takes = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (takes = ShownControl(dialog, kTakeCount)) != nullptr; }, 10000))
      << "the Play/Record page shows its take count; tab shown " << SendMessageW(tabs, TCM_GETCURSEL, 0, 0)
      << " of " << SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) << ", focus on the tabs "
      << (FocusOfThreadOf(dialog) == tabs);

  // Under load a click that came while the page was still being laid out
  // can miss the field: it is clicked again while the caret is elsewhere.
  bool focused = false;
  for (int attempt = 0; attempt < 5 && !focused; ++attempt) {
    ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, takes)));
    focused = WaitUntil([&] { return FocusOfThreadOf(dialog) == takes; }, 5000);
  }
  ASSERT_TRUE(focused) << "the click puts the caret there";
  SendMessageW(takes, EM_SETSEL, 0, -1);
  for (const wchar_t* typed : {L"1", L"12"}) {
    ASSERT_TRUE(Xdotool(std::wstring(L"key ") + typed[std::wcslen(typed) - 1]));
    ASSERT_TRUE(WaitUntil([&] { return ForeignControlText(takes) == typed; }, 10000))
        << "shows " << ForeignControlText(takes) << " instead of " << typed;
  }
  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(dialog, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(dialog, all), {all.width, all.height}, "preferences_in_program");
  }
  ASSERT_TRUE(ClickInWindow(dialog, CentreIn(dialog, GetDlgItem(dialog, IDOK))));
  ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(process.dwProcessId, nullptr, L"Preferences") == nullptr; },
                        20000))
      << "OK closes the dialog";

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  Section expected = before;
  expected[L"MaxCompTakes"] = L"12";
  EXPECT_EQ(PreferencesSection(), expected);
}

}  // namespace preferences_in_program
