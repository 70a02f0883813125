#pragma once
// The inspector's accordion: five sections stacked below the rack (the
// track panel and the Device, Preset, Parameter and Input panels), one of
// them expanded. Each section is a view nested in the one before it, so a
// later section paints over the content of the one above; a section shows
// its header strip and, when expanded, its content below it.

#include <array>
#include <cstdint>

#include "gui/widgets/widget.h"

inline constexpr std::size_t kInspectorSectionCount = 5;

// One section: paints the panel background below its header strip and
// takes the pointer only below its top gap (where the section above shows
// through).
class InspectorSectionView : public Widget {
 public:
  void SetMetrics(std::int32_t rowHeight, std::int32_t gap) {
    rowHeight_ = rowHeight;
    gap_ = gap;
  }
  void Paint(Painter& painter, const Rect& clip) override;
  bool HitTest(Point point) const override;

 private:
  std::int32_t rowHeight_ = 16;
  std::int32_t gap_ = 5;
};

// Where the sections go for a page W x H whose lists start at y0 (the
// first section's top), with list rows R high and the gap g.
struct InspectorSectionPlan {
  // Each section view in its parent: the first in the page, the others in
  // the section before them.
  std::array<Rect, kInspectorSectionCount> views{};
  // Each panel in its own section view: the header strip and the content.
  Rect header;
  Rect content;
};

// Every section is R + 2 high except the expanded one, which also gets
// what the page has left over.
std::int32_t InspectorSectionHeight(std::int32_t pageHeight, std::int32_t listsTop, std::int32_t rowHeight,
                                    std::int32_t gap, std::size_t index, std::size_t expanded);
InspectorSectionPlan PlanInspectorSections(std::int32_t width, std::int32_t height, std::int32_t listsTop,
                                           std::int32_t rowHeight, std::int32_t gap, std::size_t expanded);
