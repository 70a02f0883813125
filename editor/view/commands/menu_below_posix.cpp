#include "editor/view/commands/menu_below.h"

int ShowMenuBelow(Widget& /*button*/, const MenuBuild& /*build*/) { return 0; }
int ShowMenuAt(Widget& /*widget*/, Point /*point*/, const MenuBuild& /*build*/) { return 0; }
