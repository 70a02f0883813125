/*
 * Works out, from sizes alone, where the nested sections of the accordion lie, and which part of a
 * section takes the pointer. Heights and views both build on the collapsed height, a row plus 2,
 * so the two functions must keep using the same value.
 */
#include "pages/inspector/inspector_sections.h"

#include <algorithm>

std::int32_t InspectorSectionHeight(std::int32_t pageHeight, std::int32_t listsTop, std::int32_t rowHeight,
                                    std::int32_t gap, std::size_t index, std::size_t expanded) {
  const std::int32_t collapsed = rowHeight + 2;
  if (index != expanded) return collapsed;
  const std::int32_t sections = static_cast<std::int32_t>(kInspectorSectionCount);
  // With a page of 600, lists from 200, rows of 16 and a gap of 5, this is 18 + (600 - 90 - 5 -
  // 200) = 323; on a page too short it stays 18.
  return collapsed + std::max(0, pageHeight - sections * collapsed - gap - listsTop);
}

InspectorSectionPlan PlanInspectorSections(std::int32_t width, std::int32_t height, std::int32_t listsTop,
                                           std::int32_t rowHeight, std::int32_t gap, std::size_t expanded) {
  InspectorSectionPlan plan;
  const std::int32_t collapsed = rowHeight + 2;
  const std::int32_t firstHeight = height - listsTop;
  plan.views[0] = {0, listsTop, width, firstHeight};
  for (std::size_t i = 1; i < kInspectorSectionCount; ++i) {
    const std::int32_t above = InspectorSectionHeight(height, listsTop, rowHeight, gap, i - 1, expanded);
    // The top is relative to the section before, because the views are nested. In the example
    // above the heights are 400, 382, 364 and so on.
    plan.views[i] = {0, above, width, firstHeight - static_cast<std::int32_t>(i) * collapsed};
  }
  const std::int32_t others = static_cast<std::int32_t>(kInspectorSectionCount - 1) * collapsed;
  plan.header = {0, gap, width, rowHeight};
  // In that example the content is 400 - 72 - 5 - 16 = 307 high, from 21 to 328, which is where
  // the next section's header strip begins (323 + 5).
  plan.content = {0, gap + rowHeight, width, std::max(0, firstHeight - others - gap - rowHeight)};
  return plan;
}

bool InspectorSectionView::HitTest(Point point) const {
  const Rect r = RectRef();
  return point.x >= 0 && point.x < r.width && point.y >= gap_ && point.y < r.height;
}
