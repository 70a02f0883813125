#pragma once
// A popup menu of a page shown below one of its buttons: built through the
// callback, the chosen id returned (0 when cancelled, and always in the
// host tree, which has no system menus).

#include <functional>

class ButtonControl;
class MenuBuilder;
class PopupMenu;

int ShowPageMenu(ButtonControl& button, const std::function<void(PopupMenu& menu)>& build);
