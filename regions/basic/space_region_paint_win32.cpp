/*
 * Paints the gap between panes in the style its descriptor selects. The clip is first cut to the
 * pane; then, next to timeline panes, the side column is drawn and removed from the area, and the
 * chosen fill covers what remains. Since each later drawing call is clipped to that area, fills
 * may pass full-width rectangles without touching the column.
 */
#include <algorithm>

#include "editor/profiles/space_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/basic/space_region.h"

namespace {

constexpr int kSlopeLightness = 30;
constexpr int kShadowDarkening = 160;

}  // namespace

void SpaceRegion::Paint(Painter& painter, const Rect& clip) {
  const SpaceRegionType* space = Space();
  if (space == nullptr) return;
  const EditorView* view = EditorView::Of(this);
  const int w = RectRef().width;
  const int h = RectRef().height;
  Rect area = clip;
  if (!IntersectRect(area, {0, 0, w, h})) return;
  // A recess is left out, so it spans the full width even beside timeline panes.
  if (view != nullptr && space->fill != SpaceFill::kRecess && ContinuesSideColumn()) {
    const int s = view->ScrollBarSize();
    if (s != 0) PaintTexturedColumn(painter, {w - s, 0, s, h}, area);
    // With a width of 500 and a bar size of 16 the fills end at column 484; a clip lying wholly in
    // the column leaves nothing more to paint.
    area.width = std::min(area.Right(), w - s) - area.x;
    if (area.width <= 0) return;
  }
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  switch (space->fill) {
    case SpaceFill::kBlank:
    case SpaceFill::kTextureImage:
      if (space->fill == SpaceFill::kBlank)
        painter.FillSolidRect(area, panel, area);
      else
        PaintTexture(painter, area, area);
      // Only a gap exactly one row high, and not a drag handle, gets the dark line across the time
      // area.
      if (!space->useAsDrag && h == 1 && view != nullptr && BetweenRulers()) {
        const Rect line{view->FirstColumn(), 0, view->TimeAreaWidth(), 1};
        const ColorValue dark = ShadeOf(TimelineRegion::kTimelineSet, -2);
        painter.FillSolidRect(line, dark, area);
        DrawTintedSoftShadow(painter, kShadeLeft | kShadeRight, line, area, dark);
      }
      break;
    case SpaceFill::kShadow:
      painter.FillSolidRect(area, DarkenColor(panel, kShadowDarkening), area);
      break;
    case SpaceFill::kUpSlope:
    case SpaceFill::kDownSlope:
      for (int y = std::max(area.y, 0); y < area.Bottom(); ++y) {
        // The shade depends on the row within the pane, not within the clip, so partial repaints
        // match. At height 10 an up slope runs from +30 in row 0 to +3 in row 9, a down slope from
        // -3 to -30.
        const int change = space->fill == SpaceFill::kUpSlope ? (h - y) * kSlopeLightness / h
                                                               : -(y + 1) * kSlopeLightness / h;
        painter.FillSolidRect({area.x, y, area.width, 1}, AdjustColorLightness(panel, change), area);
      }
      break;
    case SpaceFill::kBump:
      painter.FillSolidRect(area, panel, area);
      // A single row has no room for both a light top edge and a dark bottom edge, so it stays
      // flat.
      if (h >= 2) {
        painter.FillSolidRect({0, 0, w, 1}, ShadeOf(TimelineRegion::kPanelSet, 1), area);
        painter.FillSolidRect({0, h - 1, w, 1}, ShadeOf(TimelineRegion::kPanelSet, -1), area);
      }
      break;
    case SpaceFill::kRecess: {
      const ColorValue deep = ShadeOf(TimelineRegion::kPanelSet, -3);
      painter.FillSolidRect(area, deep, area);
      const bool above = IsRecessAbove();
      const bool below = IsRecessBelow();
      // An edge that meets another recess gets no shadow, so the two look like one continuous
      // hollow.
      const std::int32_t sides = (above ? 0 : kShadeTop) | (below ? 0 : kShadeBottom);
      if (sides != 0) DrawTintedSoftShadow(painter, sides, {0, 0, w, h}, area, deep);
      break;
    }
  }
}
