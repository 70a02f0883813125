#pragma once
// The main window's menu bar as the program runs click it: the "Window"
// button and the menu a click opens.

#include <windows.h>

#include "tests/program/application/program_process_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {

// The "Window" button, third on the menu bar (B = 21, the default font):
// its face spans x 138 to 214 of the frame's top 21 rows.
inline POINT WindowMenuButton(HWND window) {
  POINT button{176, 10};
  ClientToScreen(window, &button);
  return button;
}

inline HWND ShownMenu(DWORD processId) { return FindProcessWindow(processId, L"#32768", nullptr); }

// The menu a click at the point opened within three seconds, or null.
inline HWND MenuOpenedByClickAt(DWORD processId, POINT at) {
  HWND menu = nullptr;
  if (!ClickAt(at)) return nullptr;
  WaitUntil([&] { return (menu = ShownMenu(processId)) != nullptr; }, 3000);
  return menu;
}

}  // namespace tarvik_test
