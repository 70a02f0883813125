/*
 * Draws the bitmap of the wanted state, moved left and up by the margins so that the face lands on
 * faceOrigin.
 */
#include "gui/images/frame_image.h"

#include "gui/painter/painter.h"

void FrameImage::Draw(Painter& painter, Point faceOrigin, bool pressedState, const Rect& clip) {
  Bitmap& bitmap = pressedState ? pressed : normal;
  const Point at{faceOrigin.x - margins[0], faceOrigin.y - margins[1]};
  Rect area{at.x, at.y, bitmap.width, bitmap.height};
  if (!IntersectRect(area, clip)) return;
  painter.DrawBitmapPart(at, area, bitmap, 255);
}
