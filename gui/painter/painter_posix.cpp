// The host tree has no device contexts: a painter there draws nothing. It
// keeps its widget rectangle and clips only to the rectangles it is given,
// which is what widget trees need to run headless.
#include "gui/painter/painter.h"

#include "gui/bitmap/bitmap.h"

Painter::~Painter() = default;

void Painter::Finish() {}

bool Painter::IntersectClip(Rect& rect) { return rect.width > 0 && rect.height > 0; }

// Nothing to draw on; the clip narrows to the bitmap's part as it does on a
// device context.
void Painter::DrawBitmapPart(Point point, Rect& clip, Bitmap& bitmap, std::uint8_t) {
  Rect part{point.x, point.y, bitmap.width, bitmap.height};
  IntersectRect(part, clip);
  clip = part;
}

void Painter::FillSolidRect(const Rect&, ColorValue, const Rect&) {}

void Painter::FillRectClipped(const Rect&, ColorValue, std::uint8_t, const Rect&) {}
