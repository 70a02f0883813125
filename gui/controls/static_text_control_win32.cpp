/*
 * Writes and reads the text kept by the control window itself, so without a window a read gives an
 * empty string.
 */
#include "gui/controls/static_text_control.h"

#include <windows.h>

void StaticTextControl::SetText(const std::wstring& text) {
  HWND control = static_cast<HWND>(Hwnd());
  if (control == nullptr) return;
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(control, nullptr, FALSE);
}

std::wstring StaticTextControl::GetText() const {
  HWND control = static_cast<HWND>(Hwnd());
  if (control == nullptr) return {};
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The copied count sets the final size, which drops the terminator's place.
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return text;
}
