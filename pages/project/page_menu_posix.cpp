/*
 * Shows no menu: build is not called and 0 is returned.
 */
#include "pages/project/page_menu.h"

int ShowPageMenu(ButtonControl& /*button*/, const std::function<void(PopupMenu& menu)>& /*build*/) { return 0; }
