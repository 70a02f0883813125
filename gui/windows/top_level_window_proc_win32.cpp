#include "gui/windows/top_level_window_proc.h"

#include <windows.h>

#include <vector>

#include "core/signals/signal_queue.h"
#include "core/system/system_info.h"
#include "gui/controls/system_colors.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/pointer_clip.h"
#include "gui/windows/scrollbar_size.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_manager.h"

namespace {

int LowSigned(LPARAM value) { return static_cast<short>(LOWORD(value)); }
int HighSigned(LPARAM value) { return static_cast<short>(HIWORD(value)); }

// Mouse input goes only to modal dialogs while any runs.
bool ModalGuardDrops(const WindowBase& window) {
  const WindowManager* manager = CurrentWindowManager();
  return manager != nullptr && manager->IsModal() && (window.Flags() & kWindowModalDialog) == 0;
}

// A window that is frameless while maximised fills the work area without
// any frame: it keeps its style (caption and all) and answers
// WM_NCCALCSIZE with a client area of the whole window. Wine takes a
// screen-sized window without a caption for a fullscreen one and clips the
// pointer to it, and while it does no click reaches the window manager's
// frames of the program's other windows; a maximised captioned window it
// leaves alone.
bool HasNoFrame(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0; }

void ApplyFramelessMaximise(HWND hwnd, WINDOWPOS& pos) {
  if (!HasNoFrame(hwnd)) return;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &info)) return;
  pos.x = info.rcWork.left;
  pos.y = info.rcWork.top;
  pos.cx = info.rcWork.right - info.rcWork.left;
  pos.cy = info.rcWork.bottom - info.rcWork.top;
}

// Keeps a frameless-when-maximised window below the other windows the main
// window owns; true when it moved the window (result in `result`).
bool KeepBelowOwnedWindows(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const auto& pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
  WindowManager* manager = CurrentWindowManager();
  if ((pos.flags & SWP_NOZORDER) != 0 || manager == nullptr || manager->mainWindow == nullptr) return false;
  HWND main = static_cast<HWND>(manager->mainWindow->Hwnd());
  if (main == nullptr || pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_BOTTOM ||
      pos.hwndInsertAfter == HWND_TOPMOST || pos.hwndInsertAfter == HWND_NOTOPMOST)
    return false;
  for (HWND h = pos.hwndInsertAfter; h != nullptr && h != main; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == hwnd) continue;
    bool ownedByMain = false;
    for (HWND owner = GetWindow(h, GW_OWNER); owner != nullptr; owner = GetWindow(owner, GW_OWNER))
      if (owner == main) {
        ownedByMain = true;
        break;
      }
    if (!ownedByMain) continue;
    WindowBase* other = nullptr;
    for (WindowBase* w = manager->Windows().First(); w != nullptr; w = manager->Windows().Next(w))
      if (w->Hwnd() == h) other = w;
    if (other == nullptr || (other->Flags() & kWindowProjectFrame) != 0) continue;
    result = DefWindowProcW(hwnd, message, wParam, lParam);
    SetWindowPos(hwnd, GetWindow(main, GW_HWNDPREV), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
  }
  return false;
}

// The shown windows the main window owns go back in front of it, in their
// order: Windows keeps owned windows above their owner itself, Wine does
// not. There the main window's activation (a click into it, or an owned
// window handing the activation back on closing) raises it above them on
// the display, and its next exposure also in the window order, so that a
// plug-in window would stay hidden behind it. Each is raised to the top,
// the lowest first, which restacks the display too; `onlyWhenBehind` leaves
// everything as it is while none of them is behind the main window.
void KeepOwnedWindowsInFront(HWND main, bool onlyWhenBehind) {
  std::vector<HWND> owned;
  bool behind = false;
  bool belowMain = false;
  for (HWND h = GetWindow(main, GW_HWNDFIRST); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == main) belowMain = true;
    if (GetWindow(h, GW_OWNER) != main || !IsWindowVisible(h)) continue;
    if ((GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) continue;
    owned.push_back(h);
    behind = behind || belowMain;
  }
  if (onlyWhenBehind && !behind) return;
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// Posted by the main window's activation, which on Wine moves the main
// window up only after its WM_ACTIVATE.
constexpr UINT kKeepOwnedWindowsInFront = WM_APP + 1;
// Posted when the main window is enabled again: a modal dialog or message
// box over it has ended. While it ran the main window could not be
// activated, so its activation's look never came, and the display may have
// raised it above its owned windows meanwhile.
constexpr UINT kOwnedWindowsAfterModal = WM_APP + 2;

// The display may also move the main window up later without a message to
// it (a click's raise, then its exposure); the heartbeat looks again while
// it is active, every quarter of a second at most.
void LookAgainAtOwnedWindows(HWND main) {
  static DWORD lastLook = 0;
  const DWORD now = GetTickCount();
  if (now - lastLook < 250 || GetActiveWindow() != main) return;
  lastLook = now;
  KeepOwnedWindowsInFront(main, true);
}

}  // namespace

bool DispatchMouseMessage(WindowBase& window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!ModalGuardDrops(window)) window.HandleMouseMove(wParam, LowSigned(lParam), HighSigned(lParam));
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
      if (!ModalGuardDrops(window)) window.HandleMouseButton(message, wParam, LowSigned(lParam), HighSigned(lParam));
      return true;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (!ModalGuardDrops(window))
        window.HandleMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), LowSigned(lParam),
                                HighSigned(lParam), message == WM_MOUSEHWHEEL);
      return true;
    default:
      return false;
  }
}

std::intptr_t TopLevelWindowProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  WindowBase* window = WindowBase::FromHandle(hwnd);
  if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (DispatchMouseMessage(*window, message, wParam, lParam)) return 0;
  WindowApplication& app = CurrentWindowApplication();
  WindowManager* manager = CurrentWindowManager();

  switch (message) {
    case WM_MOVE:
      window->HandleMoved();
      return 0;
    case WM_SIZE:
      window->HandleSized(static_cast<int>(wParam));
      return 0;
    case WM_ACTIVATE:
      if ((window->Flags() & kWindowMain) != 0 && LOWORD(wParam) != WA_INACTIVE)
        PostMessageW(hwnd, kKeepOwnedWindowsInFront, 0, 0);
      if (manager != nullptr && window == manager->mainWindow && LOWORD(wParam) == WA_ACTIVE &&
          manager->IsModal()) {
        HWND dialog = static_cast<HWND>(manager->modalStack.back()->Hwnd());
        if (dialog != nullptr && IsWindowVisible(dialog)) SetActiveWindow(dialog);
      }
      break;
    case WM_ENABLE:
      if ((window->Flags() & kWindowMain) != 0 && wParam != FALSE) PostMessageW(hwnd, kOwnedWindowsAfterModal, 0, 0);
      break;
    case WM_SETFOCUS:
      window->HandleFocus(true);
      return 0;
    case WM_KILLFOCUS:
      window->HandleFocus(false);
      return 0;
    case WM_PAINT:
      window->HandlePaint();
      return 0;
    case WM_CLOSE:
      if ((window->Flags() & kWindowMain) != 0)
        app.Quit();
      else
        window->Hide();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted by WM_PAINT
    case WM_SYSCOLORCHANGE:
      ReadSystemColors();
      app.OnSystemColorsChanged();
      break;
    case WM_SHOWWINDOW:
      if (lParam == SW_PARENTOPENING && wParam != FALSE && window->IsOpen() &&
          window->ScreenNumber() == (manager != nullptr ? manager->CurrentScreen() : 0) &&
          window->ShowState() != SW_SHOWNORMAL) {
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        ShowWindow(hwnd, window->ShowState());
        return result;
      }
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETNONCLIENTMETRICS) {
        if (SystemInfo* info = CurrentSystemInfo()) {
          ReadSystemMetrics(*info);
          Widget::SetDragRectangle({info->dragWidth, info->dragHeight});
        }
        if (ScrollbarSize() == 0 && manager != nullptr) manager->BroadcastMetricsChanged();
      }
      break;
    case WM_ACTIVATEAPP:
      app.OnActivationSeen(wParam != 0);
      if (app.IsInitialised()) app.OnActivateApp(wParam != 0);
      break;
    case WM_CANCELMODE: {
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      window->HandleCancelMode();
      (void)result;
      return 0;
    }
    case WM_CAPTURECHANGED:
      window->HandleCaptureChanged(reinterpret_cast<void*>(lParam));
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && window->HandleSetCursor()) return 1;
      break;
    case WM_MOUSEACTIVATE:
      if (window->HandleMouseActivate()) return MA_NOACTIVATEANDEAT;
      break;
    case WM_GETMINMAXINFO: {
      auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
      info.ptMinTrackSize.x = std::max<LONG>(info.ptMinTrackSize.x, 100);
      info.ptMinTrackSize.y = std::max<LONG>(info.ptMinTrackSize.y, 50);
      info.ptMaxTrackSize.x = std::max<LONG>(info.ptMaxTrackSize.x, 9999);
      info.ptMaxTrackSize.y = std::max<LONG>(info.ptMaxTrackSize.y, 9999);
      return 0;
    }
    case WM_WINDOWPOSCHANGING:
      if ((window->Flags() & kWindowProjectFrame) != 0)
        ApplyFramelessMaximise(hwnd, *reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_NCCALCSIZE:
      // The proposed window rectangle stays the client rectangle.
      if ((window->Flags() & kWindowProjectFrame) != 0 && HasNoFrame(hwnd)) return 0;
      break;
    case WM_WINDOWPOSCHANGED:
      if ((window->Flags() & kWindowProjectFrame) != 0 && (window->Flags() & kWindowMain) == 0) {
        LRESULT result = 0;
        if (KeepBelowOwnedWindows(hwnd, message, wParam, lParam, result)) return result;
      }
      if ((window->Flags() & kWindowMain) != 0 &&
          (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) == 0)
        KeepOwnedWindowsInFront(hwnd, true);
      break;
    case WM_NCDESTROY:
      window->HandleDestroyed();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
      if (window->HandleKeyMessage(static_cast<int>(wParam), HIWORD(lParam))) return 0;
      break;
    case WM_SYSKEYUP:
      window->HandleKeyMessage(static_cast<int>(wParam), HIWORD(lParam));
      return 0;
    case WM_COMMAND:
      if (window->OnCommand(wParam, reinterpret_cast<void*>(lParam))) return 0;
      break;
    case WM_NOTIFY:
      if (window->HandleNotify(reinterpret_cast<void*>(lParam))) return 1;
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (void* brush = window->HandleControlColor(reinterpret_cast<void*>(wParam), reinterpret_cast<void*>(lParam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_GESTURENOTIFY:
      if ((window->Flags() & kWindowGestures) != 0 && manager != nullptr && manager->setGestureConfig != nullptr) {
        GESTURECONFIG config{0, GC_ALLGESTURES, 0};
        reinterpret_cast<BOOL(WINAPI*)(HWND, DWORD, UINT, PGESTURECONFIG, UINT)>(manager->setGestureConfig)(
            hwnd, 0, 1, &config, sizeof config);
      }
      break;
    case WM_GESTURE:
      if ((window->Flags() & kWindowGestures) != 0 && manager != nullptr && manager->getGestureInfo != nullptr &&
          manager->closeGestureInfoHandle != nullptr) {
        GESTUREINFO info{};
        info.cbSize = sizeof info;
        const auto handle = reinterpret_cast<HGESTUREINFO>(lParam);
        if (reinterpret_cast<BOOL(WINAPI*)(HGESTUREINFO, PGESTUREINFO)>(manager->getGestureInfo)(handle, &info) &&
            window->HandleGesture(&info)) {
          reinterpret_cast<BOOL(WINAPI*)(HGESTUREINFO)>(manager->closeGestureInfoHandle)(handle);
          return 0;
        }
      }
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;  // Alt and F10 open no menu
      break;
    case WM_MENUSELECT: {
      const unsigned high = HIWORD(wParam);
      const bool none = high == 0xFFFF || (high & (MF_POPUP | MF_SEPARATOR)) != 0;
      app.OnMenuSelect(none ? 0 : LOWORD(wParam));
      break;
    }
    case WM_ENTERIDLE:
      SignalQueue::DeliverPending();
      break;
    case WM_TOUCH:
      if ((window->Flags() & kWindowTouch) != 0) return 0;
      break;
    case WM_APP:
      app.OnWakeMessage();
      if ((window->Flags() & kWindowMain) != 0) LookAgainAtOwnedWindows(hwnd);
      return 0;
    case kKeepOwnedWindowsInFront:
      if ((window->Flags() & kWindowMain) != 0 && GetActiveWindow() == hwnd) KeepOwnedWindowsInFront(hwnd, false);
      return 0;
    case kOwnedWindowsAfterModal:
      if ((window->Flags() & kWindowMain) != 0 && IsWindowEnabled(hwnd) && (manager == nullptr || !manager->IsModal())) {
        KeepOwnedWindowsInFront(hwnd, true);
        // A dialog of the system's (a file or colour picker) may have run
        // its keyboard menu loop, which left Wine's pointer clip without
        // its grab.
        RenewPointerClipAfterMenu();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
