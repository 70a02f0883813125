#pragma once
// X pointer input for the tests that drive the real program: xdotool run on
// the X display of the run (Wine starts a Unix program named by its Unix
// path); it ends by itself.

#include <windows.h>

#include <string>

namespace tarvik_test {

inline bool StartXdotool(const std::wstring& arguments) {
  const wchar_t* tool = L"/usr/bin/xdotool";
  if (GetFileAttributesW(tool) == INVALID_FILE_ATTRIBUTES) return false;
  std::wstring commandLine = std::wstring(tool) + L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(tool, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// A left click at a point of the screen: a move there first, so that the
// press lands on a widget that saw the pointer arrive.
inline bool ClickAt(POINT at) {
  return StartXdotool(L"mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y) + L" sleep 0.2 click 1");
}

}  // namespace tarvik_test
