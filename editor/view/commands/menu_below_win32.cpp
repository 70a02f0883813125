#include "editor/view/commands/menu_below.h"

#include "gui/controls/button_control.h"
#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"

int ShowMenuBelow(Widget& button, const std::function<bool(MenuBuilder&)>& build) {
  auto* control = dynamic_cast<ButtonControl*>(&button);
  if (control == nullptr) return 0;
  PopupMenu menu;
  if (!build(menu)) return 0;
  return MenuButton::ShowMenu(*control, menu);
}
