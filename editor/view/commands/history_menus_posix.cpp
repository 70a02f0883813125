#include "editor/view/commands/history_menus.h"

namespace history_menus {

int ShowBelow(Widget& /*button*/, const std::function<bool(MenuBuilder&)>& /*build*/) { return 0; }

}  // namespace history_menus
