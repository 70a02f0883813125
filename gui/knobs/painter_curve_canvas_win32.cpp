#include "gui/knobs/painter_curve_canvas.h"

#include "gui/painter/painter.h"

void PainterCurveCanvas::FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) {
  painter_.SetColor(color);
  painter_.FillRect(rect, alpha);
}

void PainterCurveCanvas::DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) {
  Rect part = clip;
  painter_.DrawBitmapPart(at, part, bitmap, 255);
}
