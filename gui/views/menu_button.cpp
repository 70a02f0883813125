#include "gui/views/menu_button.h"

#include "gui/controls/button_control.h"
#include "gui/scrolling/scroll_input.h"

int MenuButton::ShowMenuWith(ButtonControl& button, const MenuTracker& track) {
  if (button.tracksHover) button.OnHoverChanged(false);
  if (!button.IsHighlighted()) button.SetHighlighted(true);
  const Point origin = button.AbsolutePosition();
  const Rect& face = button.FaceRect();
  const int chosen = track({origin.x + face.x, origin.y + face.y, face.width, face.height});
  if (button.IsHighlighted()) button.SetHighlighted(false);
  button.DiscardPendingClicks();
  CurrentScrollInput().ForgetRightPressWindow();
  return chosen;
}
