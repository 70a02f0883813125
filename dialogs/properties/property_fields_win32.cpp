/*
 * Fills, reads back and styles the dialogs' fields by sending messages straight to their window
 * handles. The text writers all go through WriteFieldText, which mutes the field's change report;
 * a field without a window is left alone.
 */
#include "dialogs/properties/property_fields.h"

#include <windows.h>

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/window_base.h"

void WriteFieldText(EditControl& field, const std::wstring& text) {
  HWND control = static_cast<HWND>(field.Hwnd());
  if (control == nullptr) return;
  // WM_SETTEXT is sent, not posted, so the edit control's change notice arrives while the flag is
  // still up.
  field.settingText = true;
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  field.settingText = false;
}

void WriteIntegerField(EditControl& field, std::int64_t value) { WriteFieldText(field, std::to_wstring(value)); }

void KeptNumber::Show(EditControl& field, std::int64_t value) {
  value_ = value;
  shown_ = std::to_wstring(value);
  WriteFieldText(field, shown_);
}

std::int64_t KeptNumber::Value(const EditControl& field) const {
  // An untouched 1234567 returns the stored number without passing through a double; any edited
  // text is read as a number and loses its fraction.
  return field.GetText() == shown_ ? value_ : static_cast<std::int64_t>(field.GetValue());
}

void WriteNameField(EditControl& field, const std::wstring& text) {
  WriteFieldText(field, text);
  if (HWND control = static_cast<HWND>(field.Hwnd())) SendMessageW(control, EM_SETSEL, 0, -1);
}

void SetFieldEditable(EditControl& field, bool editable) {
  HWND control = static_cast<HWND>(field.Hwnd());
  if (control == nullptr) return;
  SendMessageW(control, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
  // Read after EM_SETREADONLY, which changes the read-only bit in this same style word; an earlier
  // copy would write the old bit back.
  LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  style = editable ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  SetWindowLongPtrW(control, GWL_STYLE, style);
}

void FocusField(ControlWrapper& field) {
  HWND control = static_cast<HWND>(field.Hwnd());
  if (control == nullptr) return;
  HWND parent = GetParent(control);
  wchar_t cls[16] = {};
  // #32770 is the window class of system dialogs. There WM_NEXTDLGCTL also keeps the default
  // button in step, which a bare SetFocus does not.
  if (parent != nullptr && GetClassNameW(parent, cls, 16) > 0 && lstrcmpW(cls, L"#32770") == 0)
    SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  else
    SetFocus(control);
}

void TintPathField(EditControl& field, bool missing) {
  field.SetBackgroundColor(missing ? BlendColors(ResolveThemeColor(ThemeColorRef(16)), MakeColor(255, 0, 0), 128)
                                   : static_cast<ColorValue>(-1));
  if (HWND control = static_cast<HWND>(field.Hwnd())) InvalidateRect(control, nullptr, TRUE);
}

void BindNumberField(WindowBase& window, EditControl& field, int id, double minimum, double maximum,
                     std::uint32_t flags) {
  field.Bind(window, id, kControlNumeric | flags);
  field.SetRange(minimum, maximum);
}
