#include "app/lists/window_placement.h"

#include <windows.h>

#include <vector>

#include "app/lists/window_cascade.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_class_record.h"
#include "gui/windows/window_manager.h"

namespace {

Point WindowCorner(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return {rect.left, rect.top};
}

// Moves a new window off the places of the windows already shown, within
// the work area of its monitor.
void PlaceClearOfShownWindows(WindowBase& window) {
  const HWND hwnd = static_cast<HWND>(window.Hwnd());
  if (hwnd == nullptr) return;
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  std::vector<Point> shown;
  if (WindowManager* manager = CurrentWindowManager())
    for (WindowBase* w = manager->Windows().First(); w != nullptr; w = manager->Windows().Next(w))
      if (w != &window && w->IsWindowShown() && w->Hwnd() != nullptr)
        shown.push_back(WindowCorner(static_cast<HWND>(w->Hwnd())));
  const Point start{frame.left, frame.top};
  const Point at =
      CascadeWindowPosition(start, frame.bottom - frame.top, monitor.rcWork.top, monitor.rcWork.bottom, shown);
  if (!(at == start) && !IsZoomed(hwnd))
    SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

WindowBase* OpenWindowPlaced(WindowClassRecord& type) {
  auto& made = type.Windows();
  for (WindowBase* w = made.First(); w != nullptr; w = made.Next(w)) {
    // A window closed by a screen switch keeps its open flag until the
    // switch brings it back.
    if (!w->IsWindowShown() && !w->IsOpen()) {
      w->Show();
      return w;
    }
  }
  WindowBase* window = type.Create();
  if (window == nullptr) return nullptr;
  PlaceClearOfShownWindows(*window);
  window->Show();
  return window;
}
