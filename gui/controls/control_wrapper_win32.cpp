/*
 * Ties a C++ wrapper object to a native control: the control's user data holds the wrapper's
 * address, so a window procedure can get from the handle back to the object. Bind links the
 * wrapper into its window's list and attaches it if the control can already be found; flags set
 * before that take effect in Attach. A subclass procedure installed through Subclass hands what it
 * does not take to CallPrevious.
 */
#include "gui/controls/control_wrapper.h"

#include <windows.h>

#include "core/system/font.h"
#include "gui/windows/window_base.h"

ControlWrapper::~ControlWrapper() {
  HWND hwnd = static_cast<HWND>(hwnd_);
  if (hwnd != nullptr) {
    // The old procedure goes back before DestroyWindow, whose messages would otherwise still run
    // the subclass procedure on a wrapper that is half destroyed.
    if (previousProc != nullptr)
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    // Another wrapper may have attached to the same control since, so the user data is cleared
    // only while it still names this one.
    if (GetWindowLongPtrW(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (ownsControl) DestroyWindow(hwnd);
  }
  Unlink();
}

void ControlWrapper::Attach(void* hwnd) {
  hwnd_ = hwnd;
  if (hwnd == nullptr) return;
  HWND control = static_cast<HWND>(hwnd);
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  RectInWindow(control, window_ != nullptr && window_->Hwnd() != nullptr ? window_->Hwnd() : GetParent(control), rect_);
  EnableWindow(control, (flags_ & kControlDisabled) == 0);
  if ((GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0)
    flags_ |= kControlTabStop;
  else
    flags_ &= ~static_cast<std::uint32_t>(kControlTabStop);
}

void ControlWrapper::Bind(WindowBase& window, int controlId, std::uint32_t flags) {
  // Unlinking comes first because it also clears window_, and because the links of an intrusive
  // list can serve only one window at a time.
  Unlink();
  id_ = controlId;
  flags_ = flags;
  window_ = &window;
  window.Controls().PushBack(this);
  if (window.Hwnd() != nullptr)
    if (void* control = window.FindControl(controlId)) Attach(control);
}

void ControlWrapper::Unlink() {
  IntrusiveList<ControlWrapper, ControlWrapperTag>::Unlink(this);
  window_ = nullptr;
}

bool ControlWrapper::RectInWindow(void* control, void* window, Rect& rect) {
  RECT r;
  if (control == nullptr || !GetWindowRect(static_cast<HWND>(control), &r)) return false;
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  if (window != nullptr) MapWindowPoints(nullptr, static_cast<HWND>(window), corners, 2);
  // Corners become origin and size: (110, 220) to (210, 245) on screen, in a window whose client
  // origin is (100, 200), gives {10, 20, 100, 25}. Without a window the values stay in screen
  // coordinates.
  rect = {corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y};
  return true;
}

ControlWrapper* ControlWrapper::FromHandle(void* hwnd) {
  if (hwnd == nullptr) return nullptr;
  return reinterpret_cast<ControlWrapper*>(GetWindowLongPtrW(static_cast<HWND>(hwnd), GWLP_USERDATA));
}

void ControlWrapper::SetEnabled(bool enabled) {
  if (enabled == IsEnabled()) return;
  HWND control = static_cast<HWND>(hwnd_);
  if (!enabled) {
    SetChecked(false);
    flags_ |= kControlDisabled;
    // The focus leaves before the control is disabled, or keyboard input would still be aimed at a
    // control that cannot take it.
    if (control != nullptr && GetFocus() == control) SetFocus(GetParent(control));
  } else {
    flags_ &= ~static_cast<std::uint32_t>(kControlDisabled);
  }
  if (control == nullptr) return;
  EnableWindow(control, enabled ? TRUE : FALSE);
  if ((flags_ & kControlBuddy) != 0)
    if (HWND buddy = GetWindow(control, GW_HWNDNEXT)) InvalidateRect(buddy, nullptr, TRUE);
}

bool ControlWrapper::HasFocus() const { return hwnd_ != nullptr && GetFocus() == static_cast<HWND>(hwnd_); }

void ControlWrapper::Subclass(std::intptr_t (*proc)(HWND, unsigned, std::uintptr_t, std::intptr_t)) {
  if (hwnd_ == nullptr) return;
  const LONG_PTR previous =
      SetWindowLongPtrW(static_cast<HWND>(hwnd_), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  // Only the first foreign procedure is kept. Storing proc itself on a repeated call would make
  // CallPrevious call back into it without end.
  if (previousProc == nullptr && previous != reinterpret_cast<LONG_PTR>(proc))
    previousProc = reinterpret_cast<void*>(previous);
}

void ControlWrapper::ApplyWindowFont() {
  if (hwnd_ == nullptr || window_ == nullptr || window_->Hwnd() == nullptr) return;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(static_cast<HWND>(window_->Hwnd()), WM_GETFONT, 0, 0));
  if (font == nullptr)
    if (Font* program = DefaultFont()) font = static_cast<HFONT>(program->Handle());
  if (font != nullptr) SendMessageW(static_cast<HWND>(hwnd_), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

bool ControlWrapper::OfferKeyToWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
    return false;
  if (window_ == nullptr) return false;
  const int key = static_cast<int>(wParam);
  // The high word carries the scan code and the key state bits: releasing Enter, with lParam
  // 0xC01C0001, gives 0xC01C, whose top bit marks the release.
  const unsigned keystroke = HIWORD(lParam);
  return (window_->Flags() & kWindowModalDialog) != 0 ? window_->HandleDialogKey(key, keystroke)
                                                       : window_->HandleKeyMessage(key, keystroke);
}

std::intptr_t ControlWrapper::CallPrevious(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  HWND control = static_cast<HWND>(hwnd_);
  if (previousProc == nullptr) return DefWindowProcW(control, message, wParam, lParam);
  return CallWindowProcW(reinterpret_cast<WNDPROC>(previousProc), control, message, wParam, lParam);
}
