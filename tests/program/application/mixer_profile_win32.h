#pragma once
// The View menu's switch of the editor to the Mixer profile, as a user
// makes it with the keys.
#include <windows.h>

#include <string>

#include "tests/program/application/popup_menus_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {

// From no selection Down walks the View menu's greyed "Editor Profile:"
// caption, then Tracks and Editor, to Mixer.
inline constexpr wchar_t kMixerProfile[] = L"Down Down Down Down Return";

// Alt+V; true once the View menu is up.
inline bool OpenViewMenu(DWORD processId, HWND window) {
  SetForegroundWindow(window);
  if (!Xdotool(L"keydown alt sleep 0.2 key v sleep 0.2 keyup alt")) return false;
  return WaitUntil([&] { return ShownPopupMenu(processId) != nullptr; }, 10000);
}

// Alt+V and the View menu's Mixer profile; true once the menu closed.
inline bool SwitchToMixerProfile(DWORD processId, HWND window) {
  if (!OpenViewMenu(processId, window)) return false;
  Sleep(500);
  return Xdotool(std::wstring(L"key --delay 150 ") + kMixerProfile) &&
         WaitUntil([&] { return ShownPopupMenu(processId) == nullptr; }, 10000);
}

}  // namespace tarvik_test
