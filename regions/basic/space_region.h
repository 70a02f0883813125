#pragma once
// The Space pane: a gap, line, bevel, slope or recess between panes, and
// optionally the handle that drags the boundary above it. Next to timeline
// panes it continues their right column.

#include "editor/view/region.h"

class SpaceRegionType;

class SpaceRegion final : public Region {
 public:
  explicit SpaceRegion(SpaceRegionType& descriptor);

  void Paint(Painter& painter, const Rect& clip) override;
  bool UpdateCursor(Point point) override;
  // A drag handle starts the view's splitter drag of its upper boundary;
  // the press is consumed in any case.
  bool OnLeftDown(WidgetEvent& event) override;

  const SpaceRegionType* Space() const noexcept;
  bool IsDragHandle() const noexcept;
  // Whether the pane continues the right column of the timeline panes next
  // to it (looking past plain spaces): one of them is a timeline pane and
  // neither is an Embedded Editor, Mixer or Event List.
  bool ContinuesSideColumn() const;
  // Whether the direct neighbours above and below are both rulers (Time
  // Ruler, Navigator or Format panes).
  bool BetweenRulers() const;
};
