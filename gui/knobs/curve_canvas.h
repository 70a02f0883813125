#pragma once
// Where a curve painter draws: opaque or blended solid rectangles, already
// cut to the clip, and the handle pictures of spline points.

#include <cstdint>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

class Bitmap;

class CurveCanvas {
 public:
  virtual ~CurveCanvas() = default;
  // rect lies inside the clip the painter was given.
  virtual void FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) = 0;
  virtual void DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) = 0;
};

// Draws straight into a 32-bit bitmap (straight alpha blending of the
// colour over the pixels; pixels keep their alpha).
class BitmapCurveCanvas : public CurveCanvas {
 public:
  explicit BitmapCurveCanvas(Bitmap& target) : target_(target) {}
  void FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) override;
  void DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) override;

 private:
  Bitmap& target_;
  bool tableValid_ = false;
  ColorValue tableColor_ = 0;
  std::uint8_t tableAlpha_ = 0;
  std::uint8_t blended_[3][256]{};
};
