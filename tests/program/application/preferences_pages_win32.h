#pragma once
// For the program runs that change a setting in Tarvik's Preferences
// dialog as a user does: a click on the first tab and the right arrow key
// to the page, then a click into a field and the value typed key by key.
// Each step waits on what it changes (the shown tab, the focus, the
// field's text) and answers, when it did not come, what it saw instead.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>

#include "core/text/utf8.h"
#include "tests/program/application/dialog_pointer_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {

inline constexpr int kPreferencesCommand = 32778;
inline constexpr int kPreferencesTabs = 2461;

// Setup > Preferences... from the main window: the dialog once it shows,
// null when it did not come.
inline HWND OpenPreferencesDialog(HWND main, DWORD processId) {
  PostMessageW(main, WM_COMMAND, kPreferencesCommand, 0);
  return WaitForProcessWindowTitled(processId, L"Preferences", 30000);
}

// One walk to the tab: a click on the tabs, the left arrow key back to the
// first tab, then the right arrow key tab by tab; the control with the id on the page shown at the end,
// null with what was seen in why.
inline HWND WalkToPreferencesTab(HWND dialog, HWND tabs, int tab, int controlId, std::string& why) {
  RECT area{};
  GetWindowRect(tabs, &area);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  if (!ClickInWindow(dialog, POINT{area.left + 12, area.top + 8})) return why = "xdotool failed", nullptr;
  if (!WaitUntil([&] { return FocusOfThreadOf(dialog) == tabs; }, 10000))
    return why = "the click did not focus the tabs", nullptr;
  const auto shownTab = [&] { return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); };
  // The dialog may open on another page (the opener's, or one with a
  // warning), and the click may land on a tab of another row: the left
  // arrow key walks back to the first tab.
  for (int step = 0; step < 16 && !WaitUntil([&] { return shownTab() == 0; }, step == 0 ? 3000 : 1000); ++step)
    if (!Xdotool(L"key Left")) return why = "xdotool failed", nullptr;
  if (shownTab() != 0) return why = "tab " + std::to_string(shownTab()) + " shown instead of the first", nullptr;
  for (int next = 1; next <= tab; ++next) {
    if (!Xdotool(L"key Right")) return why = "xdotool failed", nullptr;
    if (!WaitUntil([&] { return shownTab() == next; }, 10000))
      return why = "tab " + std::to_string(shownTab()) + " instead of " + std::to_string(next), nullptr;
  }
  HWND control = nullptr;
  if (!WaitUntil([&] { return (control = PageControl(dialog, controlId, true)) != nullptr; }, 10000))
    why = "tab " + std::to_string(shownTab()) + " of " + std::to_string(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) +
          " shows no control " + std::to_string(controlId);
  return control;
}

// Shows the tab (0 the first) once the dialog has settled and returns the
// control with the id on its page; null, with what was seen in why, when
// it did not show. A dialog that is still filling its pages may show its
// first page again under load: the walk is made again until the page
// stays for a second.
inline HWND ShowPreferencesTab(HWND dialog, int tab, int controlId, std::string& why) {
  SetForegroundWindow(dialog);
  HWND tabs = GetDlgItem(dialog, kPreferencesTabs);
  if (tabs == nullptr) return why = "the dialog has no tabs", nullptr;
  RECT client{};
  GetClientRect(dialog, &client);
  WaitUntilSteady(dialog, {0, 0, int(client.right), int(client.bottom)}, 20000);
  const auto shownTab = [&] { return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); };
  for (int attempt = 0; attempt < 3; ++attempt) {
    HWND control = WalkToPreferencesTab(dialog, tabs, tab, controlId, why);
    if (control == nullptr) continue;
    Sleep(1000);
    if (shownTab() == tab && IsWindowVisible(control)) return control;
    why = "tab " + std::to_string(tab) + " went back to tab " + std::to_string(shownTab());
  }
  return nullptr;
}

// Clicks into the field, selects its text and types the text; false, with
// what was seen in why, when the field does not end up showing it.
inline bool TypeIntoField(HWND dialog, HWND field, const std::wstring& text, std::string& why) {
  // Under load a click that came while the page was still being laid out
  // can miss the field: it is clicked again while the caret is elsewhere.
  bool focused = false;
  for (int attempt = 0; attempt < 5 && !focused; ++attempt) {
    if (!ClickInWindow(dialog, CentreIn(dialog, field))) return why = "xdotool failed", false;
    focused = WaitUntil([&] { return FocusOfThreadOf(dialog) == field; }, 5000);
  }
  if (!focused) {
    POINT centre = CentreIn(dialog, field);
    ClientToScreen(dialog, &centre);
    HWND focus = FocusOfThreadOf(dialog);
    return why = "the click did not put the caret into the field: the focus is on control " +
                 std::to_string(focus != nullptr ? GetDlgCtrlID(focus) : -1) + ", the field's centre " +
                 std::to_string(centre.x) + "," + std::to_string(centre.y) + " shows control " +
                 std::to_string(GetDlgCtrlID(WindowFromPoint(centre))),
           false;
  }
  SendMessageW(field, EM_SETSEL, 0, -1);
  for (std::size_t typed = 1; typed <= text.size(); ++typed) {
    if (!Xdotool(std::wstring(L"key ") + text[typed - 1])) return why = "xdotool failed", false;
    if (!WaitUntil([&] { return ForeignControlText(field) == text.substr(0, typed); }, 10000))
      return why = "the field shows " + ToUtf8(ForeignControlText(field)) + " instead of " +
                   ToUtf8(text.substr(0, typed)),
             false;
  }
  return true;
}

}  // namespace tarvik_test
