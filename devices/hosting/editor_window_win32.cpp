#include <windows.h>

#include "devices/hosting/editor_window.h"
#include "devices/hosting/vst_host.h"

bool ResizeEditorParent(void* window, std::int32_t width, std::int32_t height) {
  HWND hwnd = static_cast<HWND>(window);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (!::GetWindowPlacement(hwnd, &placement)) return false;
  RECT frame{0, 0, width, height};
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  RECT& normal = placement.rcNormalPosition;
  normal.right = normal.left + (frame.right - frame.left);
  normal.bottom = normal.top + (frame.bottom - frame.top);
  return ::SetWindowPlacement(hwnd, &placement) != FALSE;
}

bool EditorWindowShown(void* window) { return ::IsWindowVisible(static_cast<HWND>(window)) != FALSE; }

void DestroyLeftoverEditorChild(void* window) {
  HWND parent = static_cast<HWND>(window);
  HWND child = ::ChildWindowFromPoint(parent, POINT{0, 0});
  if (child != nullptr && child != parent) ::DestroyWindow(child);
}
