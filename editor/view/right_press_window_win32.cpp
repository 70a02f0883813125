/*
 * Compares the window manager's record of the right press with the widget's own window; with no
 * manager or no window the answer is false.
 */
#include "editor/view/right_press_window.h"

#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_manager.h"

bool RightPressIsInWindowOf(const Widget& widget) {
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr || widget.Window() == nullptr) return false;
  return manager->rightPressWindow == dynamic_cast<WindowBase*>(widget.Window());
}

void ForgetRightPress() {
  if (WindowManager* manager = CurrentWindowManager()) manager->rightPressWindow = nullptr;
}
