/*
 * Shows no menu and answers 0, meaning nothing was chosen.
 */
#include "pages/frame/frame_menus.h"
#include "pages/frame/menu_bar_panel.h"

int RunFrameMenu(ButtonControl&, int, const FrameMenuState&) { return 0; }
