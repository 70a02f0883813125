/*
 * Draws the skin for the present range and pressed part, then the optional icons in the squares at
 * the two ends of the bar.
 */
#include "gui/bitmap/bitmap.h"
#include "gui/painter/painter.h"
#include "gui/scrolling/scroll_bar_base.h"

void ScrollBarBase::Paint(Painter& painter, const Rect& clip) {
  if (!EnsureSkin()) return;
  ScrollBarSkin& skin = *images_;
  const Rect face = Face();
  skin.Draw(painter, face, span_, page_, position_ - minimum_, pressedPart_, clip);
  const bool vertical = IsVertical();
  const auto extent = [&](const Bitmap& icon) { return vertical ? icon.width : icon.height; };
  if (startIcon != nullptr) {
    const std::int32_t d = (skin.thickness - extent(*startIcon)) / 2;
    painter.DrawBitmapAlpha({face.x + d, face.y + d}, *startIcon, 255);
  }
  if (endIcon != nullptr) {
    // Rounded up because it is measured from the far edge: thickness 17 and icon 10 give 4 here,
    // leaving 3 before the icon, the same as d at the start.
    const std::int32_t v = (skin.thickness - extent(*endIcon) + 1) / 2;
    painter.DrawBitmapAlpha({face.Right() - v - endIcon->width, face.Bottom() - v - endIcon->height}, *endIcon, 255);
  }
}
