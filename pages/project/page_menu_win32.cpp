/*
 * Builds a fresh popup menu through the callback and lets MenuButton show it at the button.
 */
#include "pages/project/page_menu.h"

#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"

int ShowPageMenu(ButtonControl& button, const std::function<void(PopupMenu& menu)>& build) {
  std::unique_ptr<PopupMenu> menu = PopupMenu::Create();
  build(*menu);
  return MenuButton::ShowMenu(button, *menu);
}
