/*
 * Sets up the look and the multiple selection of the list, and passes selection changes and row
 * drawing on to the owning pane, which is held by reference and so must outlive the list.
 */
#include "regions/eventlist/event_list_control.h"

#include "gui/shading/shade_plan.h"
#include "regions/eventlist/event_list_region.h"

EventListControl::EventListControl(EventListRegion& owner) : owner_(owner) {
  backgroundColor = ThemeColorRef(1);
  shadowSides = kShadeTop | kShadeBottom;
  multiSelect = true;
  scrollBarSide = kBarRight;
  // One pixel in at the top and the bottom.
  scrollBarBorders = 2 | 8;
}

void EventListControl::OnSelectionChanged(std::int32_t row, bool selected) { owner_.SelectRowEvent(row, selected); }

void EventListControl::PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect,
                                const Rect& clip) {
  owner_.DescribeEvent(painter, row, selected, rowRect, clip);
}
