/*
 * Computes where the icon lies, with an empty rectangle telling the caller to draw nothing.
 */
#include "regions/rack/rack_icon_button.h"

Rect RackIconButton::IconRect() const {
  Bitmap* shown = IsHighlighted() && checkedIcon != nullptr ? checkedIcon : icon;
  if (shown == nullptr) return {};
  const PixelSize size = shown->Size();
  if (size.width <= 0 || iconAreaWidth < size.width + kIconPadding) return {};
  const Rect& face = FaceRect();
  // With an area 30 wide and an icon of 16, x is the face's left plus 10.
  return {face.x + iconAreaWidth - kIconPadding - size.width, face.y + (face.height - size.height) / 2, size.width,
          size.height};
}
