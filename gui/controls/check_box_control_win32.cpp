/*
 * Reads and sets the native control through window messages; without a window, reads give
 * unchecked or empty text and writes do nothing.
 */
#include "gui/controls/check_box_control.h"

#include <windows.h>

bool CheckBoxControl::IsChecked() const {
  // An indeterminate box counts as not checked.
  return Hwnd() != nullptr && SendMessageW(static_cast<HWND>(Hwnd()), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBoxControl::SetCheck(int state) {
  if (Hwnd() != nullptr) SendMessageW(static_cast<HWND>(Hwnd()), BM_SETCHECK, static_cast<WPARAM>(state & 0xFF), 0);
}

std::wstring CheckBoxControl::GetText() const {
  if (Hwnd() == nullptr) return {};
  wchar_t text[256] = {};
  GetWindowTextW(static_cast<HWND>(Hwnd()), text, 256);
  return text;
}
