/*
 * Answers from the window manager's public fields and the system metrics. Without a manager, input
 * counts as mouse input and the counters read 1, so callers need no null test.
 */
#include <windows.h>

#include "gui/scrolling/scroll_input.h"
#include "gui/windows/scrollbar_size.h"
#include "gui/windows/window_manager.h"

namespace {

class WindowManagerScrollInput : public ScrollInputSource {
 public:
  bool LastInputFromTouch() override {
    WindowManager* manager = CurrentWindowManager();
    return manager != nullptr && manager->lastInputFromTouch;
  }
  std::int32_t LeftPressCount() override {
    WindowManager* manager = CurrentWindowManager();
    return manager != nullptr ? manager->leftPresses : 1;
  }
  std::int32_t RightPressCount() override {
    WindowManager* manager = CurrentWindowManager();
    return manager != nullptr ? manager->rightPresses : 1;
  }
  std::int32_t GestureSequence() override {
    WindowManager* manager = CurrentWindowManager();
    // The fallback is 1 and not 0, because ScrollPane::OnGesture takes 0 to mean that no pan is
    // running.
    return manager != nullptr ? manager->gestureSequence : 1;
  }
  void ForgetRightPressWindow() override {
    if (WindowManager* manager = CurrentWindowManager()) manager->rightPressWindow = nullptr;
  }
  std::int32_t ScrollBarThickness(bool vertical) override {
    // A configured size is returned as it is; only the system metric goes through the clamp.
    if (const int size = ScrollbarSize(); size != 0) return size;
    return ClampScrollBarThickness(GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL));
  }
};

}  // namespace

ScrollInputSource& PlatformScrollInput() noexcept {
  static WindowManagerScrollInput source;
  return source;
}
