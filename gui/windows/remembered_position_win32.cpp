#include "gui/windows/remembered_position.h"

#include <windows.h>

void RememberedPosition::MoveThere(void* hwnd) const {
  HWND window = static_cast<HWND>(hwnd);
  if (!IsPlaced() || window == nullptr || IsZoomed(window)) return;
  SetWindowPos(window, nullptr, position_.x, position_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RememberedPosition::Remember(void* hwnd) {
  RECT frame{};
  if (hwnd != nullptr && GetWindowRect(static_cast<HWND>(hwnd), &frame)) position_ = Point{frame.left, frame.top};
}
