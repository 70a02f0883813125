#pragma once
// For the program runs that drive a dialog with the pointer: where a
// control's centre is in a window's client area, and which window of a
// window's thread has the keyboard focus.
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

}  // namespace tarvik_test
