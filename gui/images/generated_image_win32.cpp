/*
 * Draws the finished bitmaps at a face's position. The three methods end in DrawWithin, which
 * takes the point where the bitmap's first pixel goes separately from the area to paint, so
 * clipping narrows the area without shifting the picture.
 */
#include "gui/images/generated_image.h"

#include "gui/painter/painter.h"

namespace {

void DrawWithin(Painter& painter, Point at, Bitmap& bitmap, Rect area, const Rect& clip, std::uint8_t alpha) {
  if (!IntersectRect(area, clip)) return;
  painter.DrawBitmapPart(at, area, bitmap, alpha);
}

}  // namespace

void GeneratedImage::Draw(Painter& painter, Point faceOrigin, int which, const Rect& clip) {
  DrawAlpha(painter, faceOrigin, which, 255, clip);
}

void GeneratedImage::DrawAlpha(Painter& painter, Point faceOrigin, int which, std::uint8_t alpha, const Rect& clip) {
  const Point at{faceOrigin.x - kShadowMargin, faceOrigin.y - kShadowMargin};
  const Rect area{at.x, at.y, size.width + 2 * kShadowMargin, size.height + 2 * kShadowMargin};
  // Values of which other than 1 select the normal bitmap.
  DrawWithin(painter, at, which == 1 ? highlighted : normal, area, clip, alpha);
}

void GeneratedImage::DrawOverlay(Painter& painter, Point faceOrigin, std::uint8_t alpha, const Rect& clip) {
  // Flat kinds never get an overlay from Build, so nothing is drawn for them.
  if (overlay.IsEmpty()) return;
  const Rect area{faceOrigin.x - kShadowMargin, faceOrigin.y - kShadowMargin, size.width + 2 * kShadowMargin,
                  size.height + 2 * kShadowMargin};
  // The overlay has the face's size and no shadow border, so it is placed at faceOrigin itself,
  // not moved by kShadowMargin.
  DrawWithin(painter, faceOrigin, overlay, area, clip, alpha);
}
