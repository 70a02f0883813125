#pragma once
// The process-wide registry of the program's windows (windows tree): every
// window in the order of the last stacking sort (bottom-most first), the
// windows of registered types in the user's list order, the main, focused
// and pointer windows, the running modal dialogs, the screen layouts, the
// press counters and the touch and gesture functions found by name in
// User32.dll. GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/lists/intrusive_list.h"
#include "core/signals/signal.h"
#include "gui/geometry/rect.h"
#include "gui/windows/window_base.h"

class WindowManager {
 public:
  using WindowList = IntrusiveList<WindowBase, WindowListTag>;
  using OrderList = IntrusiveList<WindowBase, WindowOrderTag>;

  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Hides the windows of other screens and shows the open ones of this one.
  void SetCurrentScreen(int screen);
  int CurrentScreen() const { return currentScreen_; }
  // How WindowBase::Present switches to a window's screen layout (the main
  // window's switch, which keeps its placement per layout, in the program);
  // SetCurrentScreen without one.
  std::function<void(int screen)> screenSwitch;
  // Moves window in the list order in front of before (to the end without).
  void MoveWindowInList(WindowBase* window, WindowBase* before);
  // The program window under a screen point, or null.
  WindowBase* WindowAt(Point screenPoint);
  // Puts the window list into the system's stacking order, bottom-most first.
  void SortByZOrder();
  // Sends the metrics-changed event to every window's root widget.
  void BroadcastMetricsChanged();

  WindowList& Windows() { return windows_; }
  OrderList& WindowOrder() { return windowOrder_; }
  bool IsModal() const { return !modalStack.empty(); }

  // Counters advanced as (n + 1) | 1.
  static void Advance(std::int32_t& counter) { counter = (counter + 1) | 1; }

  WindowBase* mainWindow = nullptr;
  WindowBase* focusedWindow = nullptr;
  WindowBase* rightPressWindow = nullptr;
  WindowBase* mouseWindow = nullptr;
  std::vector<WindowBase*> modalStack;  // innermost last
  std::int32_t leftPresses = 1;
  std::int32_t rightPresses = 1;
  std::int32_t middlePresses = 1;
  std::int32_t gestureSequence = 1;
  bool lastInputFromTouch = false;
  // Whether the user prefers touch input ([Settings] PreferTouchInput,
  // read at start-up and written with the setup).
  bool preferTouchInput = false;
  Signal windowListChanged;
  Signal modalStackChanged;
  Signal modalDialogsClosed;

  // Optional User32.dll functions; null when the system lacks them.
  void* setGestureConfig = nullptr;
  void* getGestureInfo = nullptr;
  void* closeGestureInfoHandle = nullptr;
  void* registerTouchWindow = nullptr;

 private:
  WindowList windows_;
  OrderList windowOrder_;
  std::int32_t currentScreen_ = 0;
};

// The process-wide window manager, or null.
WindowManager* CurrentWindowManager() noexcept;
void SetCurrentWindowManager(WindowManager* manager) noexcept;
// Makes the process-wide window manager: published at once, unpublished when
// the last holder lets go.
std::shared_ptr<WindowManager> MakeCurrentWindowManager();
