/*
 * Reads and writes the text of an edit control as a number, leaving the conversion, the named
 * values and the limits to the numeric field functions. The range can be set before there is a
 * control; Attach then passes it to the up-down buddy. Key messages pass through the subclass
 * procedure, which offers them to the owning window before the edit sees them.
 */
#include "gui/controls/edit_control.h"

#include <windows.h>
#include <commctrl.h>

namespace {

HWND EditHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

std::intptr_t EditSubclassProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  ControlWrapper* edit = ControlWrapper::FromHandle(hwnd);
  if (edit == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (edit->OfferKeyToWindow(message, wParam, lParam)) return 0;
  return edit->CallPrevious(message, wParam, lParam);
}

}  // namespace

EditControl::~EditControl() {
  if (brush_ != nullptr) DeleteObject(static_cast<HGDIOBJ>(brush_));
}

void EditControl::Attach(void* hwnd) {
  ControlWrapper::Attach(hwnd);
  if (hwnd == nullptr) return;
  Subclass(&EditSubclassProc);
  ApplyWindowFont();
  SetBuddyRange();
}

void EditControl::SetBuddyRange() {
  if (Hwnd() == nullptr || (Flags() & kControlBuddy) == 0 || !Range().IsSet()) return;
  // The buddy is taken to be the next window in z-order, so it has to follow the edit directly.
  // Its range is whole numbers and the casts cut fractions off: 0.5 to 99.9 becomes 0 to 99.
  if (HWND buddy = GetWindow(EditHwnd(Hwnd()), GW_HWNDNEXT))
    SendMessageW(buddy, UDM_SETRANGE32, static_cast<WPARAM>(static_cast<int>(minimum)),
                 static_cast<LPARAM>(static_cast<int>(maximum)));
}

std::wstring EditControl::GetText() const {
  if (Hwnd() == nullptr) return {};
  const int length = static_cast<int>(SendMessageW(EditHwnd(Hwnd()), WM_GETTEXTLENGTH, 0, 0));
  // The extra character is for the terminating null: "abc" needs a buffer of 4 and is cut back to
  // the 3 characters copied.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = static_cast<int>(SendMessageW(EditHwnd(Hwnd()), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

std::wstring EditControl::ShortText() const {
  wchar_t text[256] = {};
  GetWindowTextW(EditHwnd(Hwnd()), text, 256);
  return text;
}

double EditControl::GetValue() const {
  if (Hwnd() == nullptr) return 0.0;
  return NumericFieldValue(ShortText(), named_, Range());
}

void EditControl::SetValue(double value) {
  if (Hwnd() == nullptr) return;
  const std::wstring text = NumericFieldText(value, named_, Range());
  // A single-line edit sends EN_CHANGE while WM_SETTEXT is still running, so the flag has to be up
  // around the call for a handler to tell this change from typing.
  settingText = true;
  SendMessageW(EditHwnd(Hwnd()), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  settingText = false;
  SendMessageW(EditHwnd(Hwnd()), EM_SETSEL, 0, -1);
}

void EditControl::SetRange(double low, double high) {
  minimum = low;
  maximum = high;
  NormalizeValue();
  SetBuddyRange();
}

void EditControl::AddNamedValue(double value, std::wstring text) { named_.push_back({value, std::move(text)}); }

void EditControl::SetBackgroundColor(ColorValue color) {
  // A brush handed out earlier by BackgroundBrush is invalid from here on.
  if (brush_ != nullptr) DeleteObject(static_cast<HGDIOBJ>(brush_));
  brush_ = nullptr;
  if (color != static_cast<ColorValue>(-1)) {
    backgroundColor_ = ResolveThemeColor(color);
    brush_ = CreateSolidBrush(backgroundColor_);
  }
  if (Hwnd() != nullptr) {
    InvalidateRect(EditHwnd(Hwnd()), nullptr, FALSE);
    // InvalidateRect covers the client area only; the frame is repainted by this message.
    SendMessageW(EditHwnd(Hwnd()), WM_NCPAINT, 1, 0);
  }
}

void EditControl::NormalizeValue() {
  if (Hwnd() == nullptr || !Range().IsSet()) return;
  if (const std::optional<double> limit = NormalizedFieldValue(ShortText(), named_, Range())) SetValue(*limit);
}
