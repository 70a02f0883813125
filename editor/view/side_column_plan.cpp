/*
 * Decides which controls fit into the right column, then stacks their panels from the bottom up,
 * with the scroll bar taking the height that remains. The scroll bar has first claim on the room;
 * the other controls are judged by what it leaves.
 */
#include "editor/view/side_column_plan.h"

#include <algorithm>

namespace {

void Unite(Rect& box, const Rect& r) {
  if (r.IsEmpty()) return;
  if (box.IsEmpty()) {
    box = r;
    return;
  }
  const int left = std::min(box.x, r.x);
  const int top = std::min(box.y, r.y);
  box = {left, top, std::max(box.Right(), r.Right()) - left, std::max(box.Bottom(), r.Bottom()) - top};
}

}  // namespace

Rect SideColumnPlan::Bounds() const {
  Rect box;
  if (scrollBarShown) Unite(box, scrollBarPanel);
  if (zoomSliderShown) Unite(box, zoomSliderPanel);
  if (buttonsShown) {
    Unite(box, firstButtonPanel);
    Unite(box, secondButtonPanel);
  }
  return box;
}

SideColumnPlan PlanSideColumn(const SideColumnRequest& r) {
  SideColumnPlan plan;
  const int s = r.scrollBarSize;
  const int h = r.height;
  const int a = r.recessAbove ? 0 : 1;
  const int b = r.recessBelow ? 0 : 1;
  plan.scrollBarShown = r.hasScrollBar && h >= 3 * s + 2 + a + b;
  const int left = plan.scrollBarShown ? h - (3 * s + 3) : h;
  plan.zoomSliderShown = r.hasZoomSlider && left >= 3 * s + 2 + a + b;
  plan.buttonsShown = r.hasButtons && left >= 2 * s + 1;

  const int x = r.width - s;
  // A recess below lets the lowest panel reach one pixel past the pane.
  int bottom = h + 1 - b;
  // Each panel ends a pixel below the top of the one under it.
  const auto stack = [&](int panelHeight) {
    const Rect panel{x, bottom - panelHeight, s, panelHeight};
    bottom = panel.y + 1;
    return panel;
  };
  if (plan.buttonsShown) {
    plan.secondButtonPanel = stack(s + 2);
    plan.firstButtonPanel = stack(s + 2);
  }
  if (plan.zoomSliderShown) plan.zoomSliderPanel = stack(3 * s + 2 + std::min(3 * s + 2, (h - 3 * s - 2) / 6));
  // At size 16, height 200, no recess and all controls shown, the buttons start at 182 and 165,
  // the slider at 91 with a height of 75, and the scroll bar's panel runs from 0 to 92.
  if (plan.scrollBarShown) plan.scrollBarPanel = {x, a - 1, s, bottom - (a - 1)};
  return plan;
}
