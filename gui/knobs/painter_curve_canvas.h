#pragma once
// A curve canvas over a Painter (windows tree).

#include "gui/knobs/curve_canvas.h"

class Painter;

class PainterCurveCanvas : public CurveCanvas {
 public:
  explicit PainterCurveCanvas(Painter& painter) : painter_(painter) {}
  void FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) override;
  void DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) override;

 private:
  Painter& painter_;
};
