#include "editor/view/commands/menu_below.h"

int ShowMenuBelow(Widget& /*button*/, const std::function<bool(MenuBuilder&)>& /*build*/) { return 0; }
