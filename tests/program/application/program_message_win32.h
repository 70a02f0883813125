#pragma once
// For the program runs that meet the program's messages: a file of the
// build tree by the path the program sees, and the message dialog (titled
// "Tarvik") compared with its reference picture and closed with OK.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/text/utf8.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"

namespace tarvik_test {

// A path of the build tree (a Unix path) on the Wine drive Z:.
inline std::wstring BuildTreeWindowsPath(const char* path) {
  std::wstring windowsPath = L"Z:" + FromUtf8(path);
  for (wchar_t& c : windowsPath)
    if (c == L'/') c = L'\\';
  return windowsPath;
}

// Waits for the process's message dialog, checks it against the picture
// fixture `picture` and presses OK; false when no message came in time.
inline bool CheckAndCloseMessage(DWORD processId, const char* picture) {
  HWND message = nullptr;
  if (!WaitUntil([&] { return (message = FindProcessWindow(processId, L"#32770", L"Tarvik")) != nullptr; }, 20000)) {
    ADD_FAILURE() << "no message came; the process shows:" << ToUtf8(ShownWindowTitles(processId));
    return false;
  }
  Sleep(1000);  // its first paint
  RECT client{};
  GetClientRect(message, &client);
  const Rect all{0, 0, int(client.right), int(client.bottom)};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(message, all), {all.width, all.height}, picture);
  EXPECT_TRUE(shot.referenceMatchesSize) << picture;
  EXPECT_EQ(shot.differingPixels, 0) << picture << ": first at " << shot.firstDifference.x << ","
                                     << shot.firstDifference.y;
  PostMessageW(message, WM_COMMAND, IDOK, 0);
  return true;
}

}  // namespace tarvik_test
