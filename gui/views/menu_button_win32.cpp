#include "gui/views/menu_button.h"

#include "gui/controls/button_control.h"
#include "gui/windows/window_base.h"

int MenuButton::ShowMenu(ButtonControl& button, PopupMenu& menu) {
  return ShowMenuWith(button, [&](const Rect& face) {
    auto* window = dynamic_cast<WindowBase*>(button.Window());
    return window != nullptr ? window->TrackPopupMenuBelow(menu, face, 1) : 0;
  });
}
