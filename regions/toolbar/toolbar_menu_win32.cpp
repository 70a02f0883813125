/*
 * Builds a fresh popup menu per call and hands back what MenuButton::ShowMenu returns.
 */
#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"
#include "regions/toolbar/toolbar_menu.h"

int RunMenuBelow(ButtonControl& button, const ToolbarMenuBuild& build) {
  PopupMenu menu;
  if (!build(menu)) return 0;
  return MenuButton::ShowMenu(button, menu);
}
