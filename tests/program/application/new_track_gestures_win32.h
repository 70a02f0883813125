#pragma once
// Two ways a user brings a new track into the program's Tracks pane: a
// double click below the rows, confirmed in the new track's Track
// Properties with Return, and a file dropped from the shell (a CF_HDROP
// data object through OLE's drag loop, as the shell drags it).
#include <windows.h>
#include <ole2.h>

#include <string>

#include "tests/program/application/program_process_win32.h"
#include "tests/gui/windows/shell_file_list_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace tarvik_test {

// The double click at a point of the window's client area and Return in
// the Track Properties it opens; false when the dialog did not come or go.
inline bool AddTrackWithADoubleClick(DWORD processId, HWND window, POINT at) {
  ClientToScreen(window, &at);
  if (!Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.5 click --repeat 2 --delay 120 1")) return false;
  if (WaitForProcessWindowTitled(processId, L"Track Properties") == nullptr) return false;
  Sleep(500);
  if (!Xdotool(L"key Return")) return false;
  return WaitUntil([&] { return FindProcessWindow(processId, nullptr, L"Track Properties") == nullptr; }, 10000);
}

// The file dragged from the shell to a point of the window's client area
// and dropped there; the drag loop's result, with the effect it ended in.
inline HRESULT DropFileFromTheShell(HWND window, POINT at, const std::wstring& file, DWORD& effect) {
  effect = DROPEFFECT_NONE;
  if (FAILED(OleInitialize(nullptr))) return E_FAIL;
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
  Sleep(500);
  ShellFileList files({file});
  ShellDropSource source;
  const HRESULT dragged = DoDragDrop(&files, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  OleUninitialize();
  return dragged;
}

}  // namespace tarvik_test
