#pragma once
// The preview of a gradation in the Colors dialog (windows tree): a
// disabled owner-drawn control filled column by column from its low to its
// high colour, inside a frame.

#include "gui/controls/owner_drawn_static.h"

class GradientSwatch : public OwnerDrawnStatic {
 public:
  using OwnerDrawnStatic::OwnerDrawnStatic;

  // Repaints with the two ends (stored as given; resolved when painted).
  void SetColors(ColorValue low, ColorValue high);
  void Paint(Painter& painter, const Rect& rect) override;

 private:
  ColorValue low_ = 0;
  ColorValue high_ = 0;
};
