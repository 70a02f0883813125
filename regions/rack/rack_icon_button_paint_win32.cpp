// A rack selector's painting: the button, then its object's icon.
#include <algorithm>

#include "gui/painter/painter.h"
#include "regions/rack/rack_icon_button.h"

void RackIconButton::Paint(Painter& painter, const Rect& clip) {
  ButtonControl::Paint(painter, clip);
  const Rect place = IconRect();
  if (place.IsEmpty()) return;
  Bitmap* shown = IsHighlighted() && checkedIcon != nullptr ? checkedIcon : icon;
  Rect iconClip = clip;
  painter.DrawBitmapPart({place.x, place.y}, iconClip, *shown, std::min(CurrentIconAlpha(), iconAlpha));
}
