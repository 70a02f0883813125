/*
 * Builds a popup menu and tracks it in the widget's window, turning the widget's own coordinates
 * into window coordinates by adding its absolute position.
 */
#include "pages/project/page_context_menu.h"

#include "gui/windows/popup_menu.h"
#include "gui/windows/window_base.h"

int ShowPageMenuAt(Widget& widget, Point point, const std::function<void(MenuBuilder& menu)>& build) {
  auto* window = dynamic_cast<WindowBase*>(widget.Window());
  if (window == nullptr) return 0;
  std::unique_ptr<PopupMenu> menu = PopupMenu::Create();
  build(*menu);
  const Point at = widget.AbsolutePosition();
  return window->TrackPopupMenuAt(*menu, {at.x + point.x, at.y + point.y}, 0);
}
