#pragma once
// A popup menu shown below a button-like widget: the button stays
// highlighted while the menu is open, and the clicks queued on it meanwhile
// are dropped afterwards, so that the click that closed the menu does not
// press the button again.

#include <functional>

#include "gui/geometry/rect.h"

class ButtonControl;
class PopupMenu;

class MenuButton {
 public:
  // Shows the menu 1 pixel below the button's face; the chosen command id,
  // 0 when the menu was cancelled (windows tree).
  static int ShowMenu(ButtonControl& button, PopupMenu& menu);

  // The same steps around a menu that `track` shows below the face (given
  // in window coordinates) and whose choice it returns.
  using MenuTracker = std::function<int(const Rect& faceInWindow)>;
  static int ShowMenuWith(ButtonControl& button, const MenuTracker& track);
};
