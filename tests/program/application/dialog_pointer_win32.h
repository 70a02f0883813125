#pragma once
// For the program runs that drive a dialog with the pointer: where a
// control's centre is in a window's client area, and which window of a
// window's thread has the keyboard focus, and a control of a dialog that
// may sit on one of its tab pages.
#include <windows.h>

namespace tarvik_test {

inline POINT CentreIn(HWND window, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ScreenToClient(window, &centre);
  return centre;
}

inline HWND FocusOfThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The first descendant of the dialog with the id (shown, when asked for:
// the one on the page shown); null when none has it.
inline HWND PageControl(HWND dialog, int id, bool shownOnly = false) {
  struct Search {
    int id;
    bool shownOnly;
    HWND found;
  } search{id, shownOnly, nullptr};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        if (GetDlgCtrlID(child) != s.id || (s.shownOnly && !IsWindowVisible(child))) return TRUE;
        s.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace tarvik_test
