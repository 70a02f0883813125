// The host tree has no system menus: nothing is shown or chosen.
#include "regions/toolbar/toolbar_menu.h"

int RunMenuBelow(ButtonControl&, const ToolbarMenuBuild&) { return 0; }
