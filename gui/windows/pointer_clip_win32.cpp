#include "gui/windows/pointer_clip.h"

#include <windows.h>

namespace {

bool RunsUnderWine() {
  static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

}  // namespace

void RenewPointerClipAfterMenu() {
  if (!RunsUnderWine()) return;
  RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  RECT clip{};
  POINT at{};
  if (!GetClipCursor(&clip) || !EqualRect(&clip, &screen) || !GetCursorPos(&at)) return;
  // The smaller rectangle keeps the pointer inside, so that it does not move.
  RECT inner = screen;
  if (at.x > screen.left)
    ++inner.left;
  else
    --inner.right;
  ClipCursor(&inner);
  ClipCursor(nullptr);
}
