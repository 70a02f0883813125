#pragma once
// A popup menu built item by item on system menu handles (windows tree):
// the menu builder's rules with the system's popup menus as its sink. Item
// texts come from the application's menu texts, then from the third line of
// the string-table text of the id. The menu owns its menu handles.

#include <memory>

#include "gui/windows/menu_builder.h"

class PopupMenu : public MenuBuilder {
 public:
  PopupMenu();

  static std::unique_ptr<PopupMenu> Create() { return std::make_unique<PopupMenu>(); }

  int OpenSubMenus() const { return Depth() - 1; }
};
