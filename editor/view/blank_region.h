#pragma once
// The pane of a region kind that has none of its own yet: it keeps the
// kind's place and height in the stack and shows the panel background.

#include "editor/view/region.h"

class BlankRegion final : public Region {
 public:
  explicit BlankRegion(RegionType& descriptor) : Region(descriptor) {}

  void Paint(Painter& painter, const Rect& clip) override;
};
