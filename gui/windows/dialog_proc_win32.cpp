#include "gui/windows/dialog_proc.h"

#include <windows.h>
#include <commctrl.h>

#include "core/signals/signal_queue.h"
#include "gui/widgets/widget.h"
#include "gui/windows/modal_dialog.h"
#include "gui/windows/pointer_clip.h"
#include "gui/windows/top_level_window_proc.h"
#include "gui/windows/window_base.h"

namespace {

ModalDialog* AsModal(WindowBase* window) {
  return (window->Flags() & kWindowModalDialog) != 0 ? dynamic_cast<ModalDialog*>(window) : nullptr;
}

std::intptr_t ControlColor(WindowBase& window, std::uintptr_t wParam, std::intptr_t lParam) {
  return reinterpret_cast<std::intptr_t>(
      window.HandleControlColor(reinterpret_cast<void*>(wParam), reinterpret_cast<void*>(lParam)));
}

}  // namespace

std::intptr_t DialogProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == WM_INITDIALOG) {
    auto* window = reinterpret_cast<WindowBase*>(lParam);
    if (window == nullptr) return TRUE;
    if (ModalDialog* modal = AsModal(window)) return modal->HandleModalStart(hwnd) ? TRUE : FALSE;
    window->HandleDialogStart(hwnd);
    return TRUE;
  }
  WindowBase* window = WindowBase::FromHandle(hwnd);
  if (window == nullptr) return FALSE;
  if (DispatchMouseMessage(*window, message, wParam, lParam)) return FALSE;
  switch (message) {
    case WM_MOVE:
      window->HandleMoved();
      return FALSE;
    case WM_SIZE:
      window->HandleSized(static_cast<int>(wParam));
      return FALSE;
    case WM_SETFOCUS:
      window->HandleFocus(true);
      return FALSE;
    case WM_KILLFOCUS:
      window->HandleFocus(false);
      return FALSE;
    case WM_PAINT:
      window->HandlePaint();
      return FALSE;
    case WM_CLOSE:
      // A modal dialog's close box arrives as IDCANCEL.
      if ((window->Flags() & kWindowModalDialog) == 0) window->Hide();
      return FALSE;
    case WM_CANCELMODE:
      window->HandleCancelMode();
      return FALSE;
    case WM_SETCURSOR:
      return LOWORD(lParam) == HTCLIENT && window->HandleSetCursor() ? TRUE : FALSE;
    case WM_MOUSEACTIVATE:
      if (!window->HandleMouseActivate()) return FALSE;
      SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, MA_NOACTIVATEANDEAT);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0) window->HandleDialogHidden();
      return FALSE;
    case WM_DRAWITEM:
      return window->HandleDrawItem(reinterpret_cast<void*>(lParam)) ? TRUE : FALSE;
    case WM_NOTIFY:
      return window->HandleNotify(reinterpret_cast<void*>(lParam)) ? TRUE : FALSE;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return window->HandleDialogKey(static_cast<int>(wParam), HIWORD(lParam)) ? TRUE : FALSE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return ControlColor(*window, wParam, lParam);
    case WM_COMMAND: {
      if (window->OnCommand(wParam, reinterpret_cast<void*>(lParam))) return TRUE;
      ModalDialog* modal = AsModal(window);
      return modal != nullptr && modal->HandleStandardCommand(wParam) ? TRUE : FALSE;
    }
    case WM_ENTERIDLE:
      SignalQueue::DeliverPending();
      return FALSE;
    case WM_EXITMENULOOP:
      // An Alt+letter that no control took ran the dialog's system menu.
      RenewPointerClipAfterMenu();
      return FALSE;
    case WM_NCDESTROY:
      window->HandleDestroyed();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

namespace {

// The page sits over the tab control's display area, in the owning
// window's client coordinates.
void PlacePage(HWND page, ControlWrapper& pageSet) {
  HWND tabs = static_cast<HWND>(pageSet.Hwnd());
  if (tabs == nullptr) return;
  RECT window;
  POINT client{0, 0};
  if (!GetWindowRect(tabs, &window) || !ClientToScreen(tabs, &client)) return;
  RECT area{client.x - window.left, client.y - window.top, 0, 0};
  area.right = area.left;
  area.bottom = area.top;
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  const Rect& at = pageSet.ControlRect();
  SetWindowPos(page, nullptr, at.x + area.left, at.y + area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Pages show the tab background where the theme library offers it.
void EnableTabBackground(HWND page) {
  static const auto enable = [] {
    HMODULE theme = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return theme != nullptr ? reinterpret_cast<HRESULT(WINAPI*)(HWND, DWORD)>(
                                  reinterpret_cast<void*>(GetProcAddress(theme, "EnableThemeDialogTexture")))
                            : nullptr;
  }();
  if (enable != nullptr) enable(page, 6 /* ETDT_ENABLETAB */);
}

}  // namespace

std::intptr_t PageDialogProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == WM_INITDIALOG) {
    if (auto* pageSet = reinterpret_cast<ControlWrapper*>(lParam)) PlacePage(hwnd, *pageSet);
    EnableTabBackground(hwnd);
    return TRUE;
  }
  WindowBase* window = WindowBase::FromHandle(GetParent(hwnd));
  if (window == nullptr) return FALSE;
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return ControlColor(*window, wParam, lParam);
    case WM_DRAWITEM:
      return window->HandleDrawItem(reinterpret_cast<void*>(lParam)) ? TRUE : FALSE;
    case WM_COMMAND:
      window->OnCommand(wParam, reinterpret_cast<void*>(lParam));
      return FALSE;
    default:
      return FALSE;
  }
}
