#pragma once
// A widget with one translucent overlay rectangle painted over its content
// and children (the drop highlight of an internal drag). No overlay until
// a rectangle with a width is set.

#include "gui/scrolling/drop_highlight.h"
#include "gui/widgets/widget.h"

class HighlightWidget : public Widget {
 public:
  static constexpr ColorValue kDefaultOverlayColor = ThemeColorRef(3);

  void PaintOver(Painter& painter, const Rect& clip) override;

  // Repaints the old and the new overlay as needed.
  void SetDropHighlight(const void* owner, const Rect& rect, ColorValue color = kDefaultOverlayColor);
  const DropHighlight& Highlight() const { return highlight_; }

 private:
  DropHighlight highlight_;
};
