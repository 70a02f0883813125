/*
 * Builds the menu in a popup that lives for this one call; an id without a menu gives 0.
 */
#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"
#include "pages/frame/frame_menus.h"
#include "pages/frame/menu_bar_panel.h"

int RunFrameMenu(ButtonControl& button, int menuId, const FrameMenuState& state) {
  std::unique_ptr<PopupMenu> menu = PopupMenu::Create();
  if (!BuildFrameMenu(*menu, menuId, state)) return 0;
  return MenuButton::ShowMenu(button, *menu);
}
