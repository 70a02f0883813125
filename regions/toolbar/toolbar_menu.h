#pragma once
// The small menus of toolbar elements: built anew on each use, shown below
// the element's button and gone after the choice (windows tree; the host
// tree shows none and chooses nothing).

#include <functional>

class ButtonControl;
class MenuBuilder;

// Builds the menu; false when there is none to show.
using ToolbarMenuBuild = std::function<bool(MenuBuilder&)>;

// The chosen command id, 0 when the menu was dismissed or not shown.
int RunMenuBelow(ButtonControl& button, const ToolbarMenuBuild& build);
