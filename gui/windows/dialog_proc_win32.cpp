#include "gui/windows/dialog_proc.h"

#include <windows.h>

#include "core/signals/signal_queue.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"

std::intptr_t DialogProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == WM_INITDIALOG) {
    auto* window = reinterpret_cast<WindowBase*>(lParam);
    if (window == nullptr) return TRUE;
    window->HandleDialogStart(hwnd);
    return TRUE;
  }
  WindowBase* window = WindowBase::FromHandle(hwnd);
  if (window == nullptr) return FALSE;
  switch (message) {
    case WM_MOVE:
      window->HandleMoved();
      return FALSE;
    case WM_SIZE:
      window->HandleSized(static_cast<int>(wParam));
      return FALSE;
    case WM_CLOSE:
      if ((window->Flags() & kWindowModalDialog) == 0) window->Hide();
      return FALSE;
    case WM_WINDOWPOSCHANGED:
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0) window->HandleDialogHidden();
      return FALSE;
    case WM_DRAWITEM:
      return window->HandleDrawItem(reinterpret_cast<void*>(lParam)) ? TRUE : FALSE;
    case WM_NOTIFY:
      return window->HandleNotify(reinterpret_cast<void*>(lParam)) ? TRUE : FALSE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<std::intptr_t>(
          window->HandleControlColor(reinterpret_cast<void*>(wParam), reinterpret_cast<void*>(lParam)));
    case WM_COMMAND:
      return window->OnCommand(wParam, reinterpret_cast<void*>(lParam)) ? TRUE : FALSE;
    case WM_ENTERIDLE:
      SignalQueue::DeliverPending();
      return FALSE;
    case WM_NCDESTROY:
      window->HandleDestroyed();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return FALSE;
    default:
      return FALSE;
  }
}
