/*
 * Draws the current image at the current alpha, and nothing while there is no image or it is fully
 * transparent.
 */
#include "pages/pictures/fading_image_view.h"

#include "gui/painter/painter.h"

void FadingImageView::Paint(Painter& painter, const Rect& clip) {
  if (!image_ || alpha_ == 0) return;
  Rect visible{0, 0, RectRef().width, RectRef().height};
  if (!IntersectRect(visible, clip)) return;
  // The cover rectangle may reach beyond the view; visible limits the drawing.
  const Rect cover = CoverRect({RectRef().width, RectRef().height}, image_->Size(), topAligned);
  painter.DrawBitmapStretched(cover, visible, *image_, static_cast<std::uint8_t>(alpha_));
}
