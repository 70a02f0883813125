#pragma once
// Real pointer and key input on the virtual display, made by xdotool (an X
// program, started from inside Wine) the way a user's hand makes it. Wine
// starts Unix programs but cannot wait for them, so a caller waits for what
// the input does (PumpUntil) before it sends more.

#include <windows.h>

#include <string>

// The X program, seen from Wine (tools/setup installs it).
inline constexpr wchar_t kXdotoolPath[] = L"Z:\\usr\\bin\\xdotool";

inline bool XdotoolInstalled() { return GetFileAttributesW(kXdotoolPath) != INVALID_FILE_ATTRIBUTES; }

// Starts `xdotool ARGUMENTS` (its commands run one after another).
inline bool Xdotool(const std::wstring& arguments) {
  std::wstring command = L"/usr/bin/xdotool " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  return true;
}

inline std::wstring XdotoolPoint(POINT at) { return std::to_wstring(at.x) + L" " + std::to_wstring(at.y); }

// A left click at a point of the screen: a move there first, so that the
// press lands on a widget that saw the pointer arrive.
inline bool ClickAt(POINT at) { return Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 click 1"); }

// The same at a point of a window's client area.
inline bool ClickInWindow(HWND window, POINT at) {
  ClientToScreen(window, &at);
  return ClickAt(at);
}

// A left-button drag in a window's client area along a straight line, in
// twelve moves 50 ms apart, as a hand would draw a stroke.
inline bool StrokeInWindow(HWND window, POINT from, POINT to) {
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  std::wstring stroke = L"mousemove " + XdotoolPoint(from) + L" sleep 0.4 mousedown 1";
  for (int step = 1; step <= 12; ++step)
    stroke += L" sleep 0.05 mousemove " + std::to_wstring(from.x + (to.x - from.x) * step / 12) + L" " +
              std::to_wstring(from.y + (to.y - from.y) * step / 12);
  return Xdotool(stroke + L" sleep 0.3 mouseup 1");
}

// Keys typed into the window, brought to the front first.
inline bool PressKeys(HWND window, const std::wstring& keys) {
  SetForegroundWindow(window);
  return Xdotool(L"key --delay 200 " + keys);
}

// Delivers the thread's messages until the condition holds (true) or the
// time is up (false).
template <class Condition>
bool PumpUntil(Condition condition, DWORD timeoutMs = 10000) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}
