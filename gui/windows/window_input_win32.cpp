// Window input: mouse moves with the hover chain and the cursor, buttons
// with focus on press, the wheel, keys with the application's hooks, and
// menu and control commands.
#include <windows.h>

#include "gui/widgets/widget.h"
#include "gui/widgets/widget_tree_input.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/key_flags.h"
#include "gui/windows/keyboard_modifiers.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_manager.h"

namespace {

HWND InputHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

Point IntoWidget(const Widget* widget, Point client) {
  return {client.x - widget->AbsolutePosition().x, client.y - widget->AbsolutePosition().y};
}

// The cursor of a running internal drag's current answer, or null when no
// drag shows its own cursor.
void* DragCursor() {
  DragImage* drag = CurrentDragImage();
  return drag != nullptr ? drag->DragCursor() : nullptr;
}

// The internal drag, while one is prepared or runs.
DragImage* ActiveDrag() {
  DragImage* drag = CurrentDragImage();
  return drag != nullptr && drag->active ? drag : nullptr;
}

// The signature of mouse messages made from pen or touch input.
constexpr LPARAM kTouchSignatureMask = static_cast<LPARAM>(0xFFFFFF80);
constexpr LPARAM kTouchSignature = static_cast<LPARAM>(0xFF515780);

}  // namespace

std::uint32_t KeyboardModifiers() {
  std::uint32_t flags = 0;
  if (GetKeyState(VK_SHIFT) < 0) flags |= kEventShift;
  if (GetKeyState(VK_CONTROL) < 0) flags |= kEventCtrl;
  if (GetKeyState(VK_MENU) < 0) flags |= kEventAlt;
  return flags;
}

std::uint32_t WindowBase::ModifierFlags() { return KeyboardModifiers(); }

Widget* WindowBase::WidgetAt(Point clientPoint) { return ::WidgetAt(root_, clientPoint); }

void WindowBase::HandleMouseMove(std::uintptr_t wParam, int x, int y) {
  WidgetEvent event{kEventMouseMove, KeyboardModifiers() | ((wParam & MK_LBUTTON) != 0 ? kEventLeftHeld : 0u), x, y};
  lastMouse_ = {x, y};
  if (DragImage* drag = ActiveDrag()) drag->OnMouseMove(this, event);
  if (WindowManager* manager = CurrentWindowManager(); manager != nullptr && manager->mouseWindow != this) {
    if (WindowBase* previous = manager->mouseWindow) {
      previous->OnMouseLeave();
      previous->WidgetAt({-1, -1});
    }
    manager->mouseWindow = this;
  }
  if (OnMouseMove(event) || root_ == nullptr) return;
  Widget* before = Widget::Hovered();
  if (Widget* w = WidgetAt({x, y})) {
    const Point p = IntoWidget(w, {x, y});
    w->UpdateCursorChain(p);
    event.x = p.x;
    event.y = p.y;
    w->OfferUpwards(event, &Widget::OnMouseMove);
  }
  if (Widget::Hovered() != before) UpdateCursor();
}

bool WindowBase::HandleMouseButton(unsigned message, std::uintptr_t wParam, int x, int y) {
  WindowManager* manager = CurrentWindowManager();
  WidgetEvent event{0, KeyboardModifiers(), x, y};
  const auto press = [&](std::uint32_t code, std::int32_t* counter) {
    event.code = code;
    if (counter != nullptr && manager != nullptr) WindowManager::Advance(*counter);
  };
  const std::uint32_t xButton = HIWORD(wParam) == XBUTTON1 ? kEventX1Button : kEventX2Button;
  switch (message) {
    case WM_LBUTTONDOWN: press(kEventLeftButton, manager ? &manager->leftPresses : nullptr); break;
    case WM_RBUTTONDOWN: press(kEventRightButton, manager ? &manager->rightPresses : nullptr); break;
    case WM_MBUTTONDOWN: press(kEventMiddleButton, manager ? &manager->middlePresses : nullptr); break;
    case WM_XBUTTONDOWN: event.code = xButton; break;
    case WM_LBUTTONUP: event.code = kEventLeftButton; event.flags |= kEventReleased; break;
    case WM_RBUTTONUP: event.code = kEventRightButton; event.flags |= kEventReleased; break;
    case WM_MBUTTONUP: event.code = kEventMiddleButton; event.flags |= kEventReleased; break;
    case WM_XBUTTONUP: event.code = xButton; event.flags |= kEventReleased; break;
    case WM_LBUTTONDBLCLK: event.code = kEventLeftButton; event.flags |= kEventDoubleClick; break;
    case WM_RBUTTONDBLCLK: event.code = kEventRightButton; event.flags |= kEventDoubleClick; break;
    case WM_MBUTTONDBLCLK: event.code = kEventMiddleButton; event.flags |= kEventDoubleClick; break;
    case WM_XBUTTONDBLCLK: event.code = xButton; event.flags |= kEventDoubleClick; break;
    default: return false;
  }
  const bool fromTouch = (GetMessageExtraInfo() & kTouchSignatureMask) == kTouchSignature;
  if (fromTouch) event.flags |= kEventFromTouch;
  if (manager != nullptr) manager->lastInputFromTouch = fromTouch;

  if (x != lastMouse_.x || y != lastMouse_.y) HandleMouseMove(wParam, x, y);
  if (DragImage* drag = ActiveDrag(); drag != nullptr && drag->OnMouseButton(this, event)) return true;
  const bool release = (event.flags & kEventReleased) != 0;
  if (release && GetCapture() != nullptr) ::ReleaseCapture();
  if (event.code == kEventRightButton && !release && manager != nullptr) manager->rightPressWindow = this;
  if (OnMouseButton(event)) return true;

  Widget* w = WidgetAt({x, y});
  if (w == nullptr) return false;
  const Point p = IntoWidget(w, {x, y});
  event.x = p.x;
  event.y = p.y;
  if (!release) {
    for (Widget* v = w; v != nullptr; v = v->Parent()) {
      if (v->focusable) {
        if (!v->IsFocused()) v->SetFocus();
        break;
      }
      if (v->IsFocused()) break;
    }
  }
  return w->OfferUpwards(event, &Widget::OnMouseButton);
}

bool WindowBase::HandleMouseWheel(unsigned keys, int delta, int screenX, int screenY, bool horizontal) {
  POINT point{screenX, screenY};
  if (hwnd_ != nullptr) ::ScreenToClient(InputHwnd(hwnd_), &point);
  WidgetEvent event{kEventWheel, KeyboardModifiers() | ((keys & MK_LBUTTON) != 0 ? kEventLeftHeld : 0u), point.x,
                    point.y};
  event.data2 = delta / 120.0;
  if (horizontal ? OnHWheel(event) : OnWheel(event)) return true;
  if (root_ == nullptr) return false;
  Widget* w = WidgetAt({point.x, point.y});
  if (w == nullptr) return false;
  const Point p = IntoWidget(w, {point.x, point.y});
  event.x = p.x;
  event.y = p.y;
  return horizontal ? w->OfferUpwards(event, &Widget::OnHWheel) : w->OfferUpwards(event, &Widget::OnWheel);
}

bool WindowBase::HandleKeyMessage(int virtualKey, unsigned keystrokeFlags) {
  const int flags = MakeKeyFlags(virtualKey, keystrokeFlags, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
  WindowApplication& app = CurrentWindowApplication();
  app.OnKeyPreview(virtualKey, flags);
  bool consumed = false;
  if (virtualKey == VK_TAB && (flags & (kKeyReleased | kKeyRepeat)) == 0 && (flags & kKeyCtrl) != 0) {
    consumed = true;  // also when no other window takes the focus
    if (WindowManager* manager = CurrentWindowManager()) {
      WindowManager::WindowList& windows = manager->Windows();
      WindowBase* focused = nullptr;
      for (HWND h = GetFocus(); h != nullptr && focused == nullptr; h = GetParent(h))
        for (WindowBase* w = windows.First(); w != nullptr; w = windows.Next(w))
          if (w->Hwnd() == h) focused = w;
      if (focused != nullptr) {
        WindowBase* next = focused;
        do {
          next = windows.Next(next);
          if (next == nullptr) next = windows.First();
        } while (next != focused && !next->IsShown());
        if (next != focused && next->Hwnd() != nullptr) SetFocus(InputHwnd(next->Hwnd()));
      }
    }
  }
  if (DragImage* drag = ActiveDrag(); drag != nullptr && !consumed) consumed = drag->OnKey(this, virtualKey, flags);
  if (!consumed) consumed = OnKey(virtualKey, flags) || OfferKeyToFocusChain(root_, virtualKey, flags);
  if (!consumed) consumed = app.OnUnhandledKeyDown(virtualKey, flags);
  app.OnKeyAfter(virtualKey, flags);
  return consumed;
}

bool WindowBase::HandleDialogKey(int virtualKey, unsigned keystrokeFlags) {
  const int flags = MakeKeyFlags(virtualKey, keystrokeFlags, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
  return OnKey(virtualKey, flags) || CurrentWindowApplication().OnControlKey(virtualKey, flags);
}

bool WindowBase::RouteCommand(int commandId) {
  if (root_ != nullptr) return DeepestFocused(root_)->RouteCommand(commandId);
  return HandleCommand(commandId) || CurrentWindowApplication().ExecuteCommand(commandId);
}

void WindowBase::HandleFocus(bool focused) {
  if (focused)
    if (WindowManager* manager = CurrentWindowManager()) manager->focusedWindow = this;
  OnFocusChanged(focused);
  if (root_ != nullptr) root_->SetChainFocused(focused);
}

// ---------------------------------------------------------------------------
// Cursor, capture and activation.

void WindowBase::UpdateCursor() {
  if (hwnd_ == nullptr || DragCursor() != nullptr) return;
  POINT at;
  RECT frame;
  const bool inside = GetCursorPos(&at) && GetWindowRect(InputHwnd(hwnd_), &frame) && PtInRect(&frame, at);
  if (GetCapture() != InputHwnd(hwnd_) && !inside) return;
  currentCursor_ = nullptr;
  for (Widget* w = Widget::Hovered(); w != nullptr; w = w->Parent())
    if (w->cursor != nullptr) {
      currentCursor_ = w->cursor;
      break;
    }
  const CursorRecord* chosen = cursorOverride != nullptr ? cursorOverride : currentCursor_;
  if (chosen != nullptr && chosen->handle != nullptr)
    SetCursor(static_cast<HCURSOR>(chosen->handle));
  else
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

bool WindowBase::HandleSetCursor() {
  if (void* dragCursor = DragCursor()) {
    SetCursor(static_cast<HCURSOR>(dragCursor));
    return true;
  }
  const CursorRecord* chosen = cursorOverride != nullptr ? cursorOverride : currentCursor_;
  if (chosen == nullptr || chosen->handle == nullptr) return false;
  SetCursor(static_cast<HCURSOR>(chosen->handle));
  return true;
}

void WindowBase::UpdateHoverAtCursor() {
  Point at;
  if (!CursorClientPosition(at)) at = {-1, -1};
  if (Widget* w = WidgetAt(at)) w->UpdateCursorChain(IntoWidget(w, at));
  UpdateCursor();
}

void WindowBase::HandleCancelMode() {
  OnCancelMode();
  if (Widget* captured = Widget::Captured()) {
    captured->ReleaseCapture();
    UpdateHoverAtCursor();
  }
  if (DragImage* drag = ActiveDrag()) drag->Cancel(this);
}

void WindowBase::HandleCaptureChanged(void* newOwner) {
  if (newOwner == hwnd_) return;
  if (DragImage* drag = ActiveDrag()) drag->OnCaptureLost(this);
}

bool WindowBase::HoldsSystemCapture() const { return hwnd_ != nullptr && GetCapture() == InputHwnd(hwnd_); }

Point WindowBase::ScreenToClient(Point screen) {
  POINT at{screen.x, screen.y};
  if (hwnd_ != nullptr) ::ScreenToClient(InputHwnd(hwnd_), &at);
  return {at.x, at.y};
}

Point WindowBase::ClientToScreen(Point client) {
  POINT at{client.x, client.y};
  if (hwnd_ != nullptr) ::ClientToScreen(InputHwnd(hwnd_), &at);
  return {at.x, at.y};
}

bool WindowBase::HandleMouseActivate() {
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr || !manager->IsModal()) return false;
  HWND active = GetActiveWindow();
  if (active == nullptr) {
    HWND owner = manager->mainWindow != nullptr && manager->mainWindow->Hwnd() != nullptr
                     ? InputHwnd(manager->mainWindow->Hwnd())
                     : InputHwnd(hwnd_);
    HWND popup = owner != nullptr ? GetLastActivePopup(owner) : nullptr;
    if (popup == nullptr) return false;
    SetActiveWindow(popup);
    return true;
  }
  return active != InputHwnd(hwnd_);
}

bool WindowBase::CoalesceMouseMoves(bool leftDown, Point& out) {
  if (hwnd_ == nullptr) return false;
  bool removed = false;
  MSG msg;
  while (PeekMessageW(&msg, InputHwnd(hwnd_), WM_MOUSEFIRST, WM_MOUSEHWHEEL, PM_NOREMOVE) &&
         msg.message == WM_MOUSEMOVE && ((msg.wParam & MK_LBUTTON) != 0) == leftDown) {
    PeekMessageW(&msg, InputHwnd(hwnd_), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
    out = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    removed = true;
  }
  return removed;
}

// ---------------------------------------------------------------------------
// What the widget tree asks of its window.

void WindowBase::CaptureSystemMouse() {
  if (hwnd_ != nullptr) SetCapture(InputHwnd(hwnd_));
}

void WindowBase::ReleaseSystemMouse() { ::ReleaseCapture(); }

void WindowBase::PostRehover() { rehover_.Post(); }

void WindowBase::Rehover(void* owner) {
  auto* window = static_cast<WindowBase*>(owner);
  if (!window->shown_) return;
  Point at;
  if (!window->CursorClientPosition(at)) return;
  window->HandleMouseMove(GetKeyState(VK_LBUTTON) < 0 ? MK_LBUTTON : 0, at.x, at.y);
}

void WindowBase::TakeSystemFocus() {
  if (hwnd_ != nullptr) SetFocus(InputHwnd(hwnd_));
}

bool WindowBase::CursorClientPosition(Point& point) {
  POINT at;
  if (hwnd_ == nullptr || !GetCursorPos(&at) || !::ScreenToClient(InputHwnd(hwnd_), &at)) return false;
  point = {at.x, at.y};
  return true;
}

void WindowBase::DiscardPendingClicks(const Rect& clientRect) {
  if (hwnd_ == nullptr) return;
  for (UINT kind : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}) {
    MSG msg;
    if (!PeekMessageW(&msg, InputHwnd(hwnd_), kind, kind, PM_NOREMOVE)) continue;
    POINT at = msg.pt;
    ::ScreenToClient(InputHwnd(hwnd_), &at);
    if (at.x >= clientRect.x && at.x < clientRect.Right() && at.y >= clientRect.y && at.y < clientRect.Bottom())
      PeekMessageW(&msg, InputHwnd(hwnd_), kind, kind, PM_REMOVE);
  }
}
