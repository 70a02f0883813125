#pragma once
// The translucent rectangle a view shows over itself while an internal drag
// hovers one of its drop places: who set it, where (width 0: none) and in
// which colour (0xFFFFFFFF: none), filled at alpha 128 over the view's
// content and children. Scroll views embed one and paint it in PaintOver.

#include <cstdint>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

class Painter;
class Widget;

class DropHighlight {
 public:
  static constexpr std::uint8_t kAlpha = 128;

  // Repaints in `view` only what changed: the old and the new rectangle
  // when it moves, the rectangle when only the colour changes.
  void Set(Widget& view, const void* owner, const Rect& rect, ColorValue color);
  void PaintOver(Painter& painter, const Rect& clip) const;

  const void* Owner() const { return owner_; }
  const Rect& Area() const { return rect_; }
  ColorValue Color() const { return color_; }

 private:
  const void* owner_ = nullptr;
  Rect rect_;
  ColorValue color_ = 0xFFFFFFFF;
};
