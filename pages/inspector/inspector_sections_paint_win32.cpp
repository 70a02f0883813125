/*
 * Fills a section with the panel background from below its header strip down, and paints nothing
 * when the section is no higher than gap and strip.
 */
#include "gui/painter/painter.h"
#include "pages/inspector/inspector_sections.h"

void InspectorSectionView::Paint(Painter& painter, const Rect& clip) {
  const Rect r = RectRef();
  const std::int32_t top = rowHeight_ + gap_;
  if (r.height > top)
    painter.FillSolidRect({0, top, r.width, r.height - top},
                          ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground)), clip);
}
