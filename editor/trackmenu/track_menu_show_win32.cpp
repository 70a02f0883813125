// The track menu on the system's popup menus.
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"
#include "gui/windows/window_base.h"

void TrackMenu::Show(EditorView& view, Point point, ButtonControl* button, ObjectRef& track, int placement) {
  PopupMenu menu;
  // The callback only decides where the menu appears: at the button if there is one, else at the
  // point. Without a WindowBase nothing is shown and the result is 0.
  Run(view, menu, track, placement, [&] {
    if (button != nullptr) return MenuButton::ShowMenu(*button, menu);
    auto* window = dynamic_cast<WindowBase*>(view.Window());
    return window != nullptr ? window->TrackPopupMenuAt(menu, point, 0) : 0;
  });
}
