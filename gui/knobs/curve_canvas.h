#pragma once
// Where a curve painter draws: opaque or blended solid rectangles, already
// cut to the clip, and the handle pictures of spline points.

#include <cstdint>
#include <vector>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

class Bitmap;

class CurveCanvas {
 public:
  virtual ~CurveCanvas() = default;
  // rect lies inside the clip the painter was given.
  virtual void FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) = 0;
  virtual void DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) = 0;
  // Draws whatever earlier calls left pending; the painter calls it when
  // it is done.
  virtual void Flush() {}
};

// Draws into a 32-bit bitmap (straight alpha blending of the colour over
// the pixels; pixels keep their alpha). Fills are kept until Flush (or a
// picture, or the end of the canvas) and then drawn band of rows by band
// of rows, each band's fills in the order they came: the pixels end as if
// every fill had been drawn at once, but the thin columns of a curve are
// worked through a few rows of the bitmap at a time, and side-by-side
// fills of one colour that nothing came between become one span.
class BitmapCurveCanvas : public CurveCanvas {
 public:
  explicit BitmapCurveCanvas(Bitmap& target) : target_(target) {}
  ~BitmapCurveCanvas() override { Flush(); }
  BitmapCurveCanvas(const BitmapCurveCanvas&) = delete;
  BitmapCurveCanvas& operator=(const BitmapCurveCanvas&) = delete;

  void FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) override;
  void DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) override;
  void Flush() override;

 private:
  static constexpr std::int32_t kBandRows = 16;
  // A fill cut to one band; the colour resolved.
  struct Span {
    std::int32_t x, width, top, bottom;
    ColorValue color;
    std::uint8_t alpha;
  };

  Bitmap& target_;
  std::vector<std::vector<Span>> bands_;
  bool pending_ = false;
};
