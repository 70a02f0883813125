/*
 * Shows no menu: build is not called and 0 reports nothing chosen.
 */
#include "pages/project/page_context_menu.h"

int ShowPageMenuAt(Widget&, Point, const std::function<void(MenuBuilder&)>&) { return 0; }
