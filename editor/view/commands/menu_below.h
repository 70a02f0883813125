#pragma once
// The editor's popup menus shown below a toolbar button.

#include <functional>

class MenuBuilder;
class Widget;

// Shows the menu that build fills below the button (windows tree; nothing
// elsewhere) and returns the chosen id, 0 when cancelled or not built.
int ShowMenuBelow(Widget& button, const std::function<bool(MenuBuilder&)>& build);
