#pragma once
// The popup menus a program under test shows.
#include <windows.h>

#include <cwchar>

namespace tarvik_test {

// The open popup menu of the process, if one is shown.
inline HWND ShownPopupMenu(DWORD processId) {
  HWND found = nullptr;
  auto visit = [&](HWND hwnd) {
    wchar_t name[16]{};
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == processId && IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 16) > 0 &&
        std::wcscmp(name, L"#32768") == 0)
      found = hwnd;
  };
  EnumWindows([](HWND hwnd, LPARAM visitor) -> BOOL {
    (*reinterpret_cast<decltype(visit)*>(visitor))(hwnd);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&visit));
  return found;
}

}  // namespace tarvik_test
