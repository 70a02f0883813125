#pragma once
// The popup menus a program under test shows, and their pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>

#include "tests/gui/images/screen_shots_win32.h"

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

// The shown popup menu's picture, compared with the reference NAME.png.
inline void ExpectMenuShot(DWORD processId, const char* name) {
  HWND menu = ShownPopupMenu(processId);
  ASSERT_NE(menu, nullptr);
  RECT shown{};
  GetWindowRect(menu, &shown);
  const Rect area{int(shown.left), int(shown.top), int(shown.right - shown.left), int(shown.bottom - shown.top)};
  const ShotComparison picture =
      CheckReferenceShot(CaptureRect(GetDesktopWindow(), area), {area.width, area.height}, name);
  EXPECT_TRUE(picture.referenceMatchesSize) << name;
  EXPECT_EQ(picture.differingPixels, 0) << name << " first at " << picture.firstDifference.x << ","
                                        << picture.firstDifference.y;
}

}  // namespace tarvik_test
