#pragma once
// The editor's popup menus shown below a toolbar button or at a point of a
// pane.

#include <functional>

#include "gui/geometry/rect.h"

class MenuBuilder;
class Widget;

using MenuBuild = std::function<bool(MenuBuilder&)>;

// Shows the menu that build fills below the button (windows tree; nothing
// elsewhere) and returns the chosen id, 0 when cancelled or not built.
int ShowMenuBelow(Widget& button, const MenuBuild& build);
// The same at a point of the widget (its own coordinates).
int ShowMenuAt(Widget& widget, Point point, const MenuBuild& build);
