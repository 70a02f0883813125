/*
 * Draws the pane's shades: Paint shades the strips beside the viewport that hold the bars,
 * PaintOver the viewport's own inner edges. Both take a bar as shown while it has a parent, and
 * both go through DrawShade, where softShadow picks the shallower pattern.
 */
#include "gui/scrolling/scroll_pane.h"
#include "gui/shading/shading.h"

namespace {

// The viewport's shaded sides by which bars are attached.
std::int32_t ViewportShadeMask(bool horizontalBar, bool verticalBar) {
  // A side with a bar gets no shade: the vertical bar takes away the right side, the horizontal
  // one the bottom.
  if (horizontalBar && verticalBar) return kShadeLeft | kShadeTop;
  if (verticalBar) return kShadeLeft | kShadeTop | kShadeBottom;
  if (horizontalBar) return kShadeLeft | kShadeTop | kShadeRight;
  return kShadeAllSides;
}

}  // namespace

void ScrollPane::DrawShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  if (softShadow)
    DrawSoftShadow(painter, sides, rect, clip);
  else
    DrawDeepSoftShadow(painter, sides, rect, clip);
}

void ScrollPane::Paint(Painter& painter, const Rect& clip) {
  const Rect& r = RectRef();
  const Rect& view = viewport_.RectRef();
  constexpr std::int32_t kStripSides = kShadeLeft | kShadeRight | kShadeBottom;
  if (horizontalBar_.Parent() != nullptr)
    DrawShade(painter, kStripSides, {0, view.height, r.width, r.height - view.height}, clip);
  if (verticalBar_.Parent() != nullptr)
    DrawShade(painter, kStripSides, {view.width, 0, r.width - view.width, view.height}, clip);
}

void ScrollPane::PaintOver(Painter& painter, const Rect& clip) {
  // The base paints first, so the shade lies over its output.
  ScrollIndicator::PaintOver(painter, clip);
  const std::int32_t sides =
      shadeSides & ViewportShadeMask(horizontalBar_.Parent() != nullptr, verticalBar_.Parent() != nullptr);
  if (sides != 0) DrawShade(painter, sides, viewport_.RectRef(), clip);
}
