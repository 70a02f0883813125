/*
 * Fills the visible position bars at the fade's present opacity, and draws nothing while that is
 * 0.
 */
#include "gui/painter/painter.h"
#include "gui/scrolling/scroll_indicator.h"

void ScrollIndicator::PaintOver(Painter& painter, const Rect& clip) {
  if (alpha_ == 0) return;
  const ColorValue color = ResolveThemeColor(indicatorColor);
  Rect bar;
  if (HorizontalIndicator(bar)) painter.FillRectClipped(bar, color, alpha_, clip);
  if (VerticalIndicator(bar)) painter.FillRectClipped(bar, color, alpha_, clip);
}
