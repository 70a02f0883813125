#include "regions/toolbar/toolbar_separator.h"

#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"

void ToolbarSeparator::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width;
  const int h = RectRef().height;
  // Shades 2 and 1 of the panel colour's seven (3 is the colour itself).
  painter.FillSolidRect({w / 2, 0, 1, h}, ShadeOf(TimelineRegion::kPanelSet, -1), clip);
  if (h > 4) painter.FillSolidRect({w / 2, 2, 1, h - 4}, ShadeOf(TimelineRegion::kPanelSet, -2), clip);
}
