/*
 * Fills a popup menu through the caller's callback and shows it, after checking that the widget
 * can host one, so the callback does not run for nothing.
 */
#include "editor/view/commands/menu_below.h"

#include "gui/controls/button_control.h"
#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"
#include "gui/windows/window_base.h"

int ShowMenuBelow(Widget& button, const MenuBuild& build) {
  auto* control = dynamic_cast<ButtonControl*>(&button);
  if (control == nullptr) return 0;
  PopupMenu menu;
  if (!build(menu)) return 0;
  return MenuButton::ShowMenu(*control, menu);
}

int ShowMenuAt(Widget& widget, Point point, const MenuBuild& build) {
  auto* window = dynamic_cast<WindowBase*>(widget.Window());
  if (window == nullptr) return 0;
  PopupMenu menu;
  if (!build(menu)) return 0;
  // A widget at (100, 40) and a point (5, 8) give (105, 48).
  const Point origin = widget.AbsolutePosition();
  return window->TrackPopupMenuAt(menu, {origin.x + point.x, origin.y + point.y}, 0);
}
