/*
 * Draws a ready-made ValueScale in two places: as ticks and labels in the header column, and as
 * lines across the time area. The rows come from the scale as they are, so the scale must have
 * been built for the same pane height. A third function shades the edges, depending on whether the
 * pane has recesses as neighbours. Nothing is kept between calls.
 */
#include "regions/curve/scale_painting.h"

#include <algorithm>

#include "core/system/font.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/curve/value_scale.h"

namespace {

// The ticks darken palette entry 1 step by step toward the time area.
constexpr int kTickLightness[4] = {-10, -25, -45, -70};
// Must match the number of entries in kTickLightness, which the tick loop indexes.
constexpr int kTickWidth = 4;
// The highlighted row gets twice the blend of the others, so it stands out.
constexpr int kHighlightBlend = 160;
constexpr int kRowBlend = 80;

int LabelHeight() {
  const Font* font = GetEditorViewServices().normalFont;
  return font != nullptr && font->LineHeight() > 0 ? font->LineHeight() : 14;
}

}  // namespace

void PaintScaleHeader(Painter& painter, const ValueScale& scale, int headerWidth, int height, const Rect& clip) {
  Rect header{0, 0, headerWidth, height};
  // Trims the header to the clip, and the ticks and labels are then clipped to the result.
  if (!IntersectRect(header, clip)) return;
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(ThemeColorRef(4));
  const ColorValue tick = ResolveThemeColor(ThemeColorRef(1));
  const int fontHeight = LabelHeight();
  for (int i = 0; i < scale.Count(); ++i) {
    const int y = scale.rows[static_cast<std::size_t>(i)];
    for (int k = 0; k < kTickWidth; ++k)
      painter.FillSolidRect({headerWidth - kTickWidth + k, y, 1, 1}, AdjustColorLightness(tick, kTickLightness[k]),
                            header);
    const std::wstring& label = scale.labels[static_cast<std::size_t>(i)];
    if (label.empty()) continue;
    // Centres the label on its row but keeps it inside the pane: with a height of 100 and a font
    // of 14, row 0 gives top 1 and row 99 gives top 85. The outer max wins in a pane too low for
    // both limits.
    const int top = std::max(1, std::min(y - fontHeight / 2, height - fontHeight - 1));
    // The 5 is the four tick pixels and one pixel of space.
    painter.DrawText({0, top, headerWidth - 5, fontHeight}, header, kTextAlignRight | kTextCenterVertically,
                     label.c_str(), label.size());
  }
}

void DrawScaleLines(Painter& painter, const ValueScale& scale, ColorValue background, const Rect& clip) {
  const ColorValue grid = ResolveThemeColor(TimelineColors().timelineGrid);
  const ColorValue base = ResolveThemeColor(background);
  const ColorValue strong = BlendColors(base, grid, kHighlightBlend);
  const ColorValue weak = BlendColors(base, grid, kRowBlend);
  for (int i = 0; i < scale.Count(); ++i) {
    const int y = scale.rows[static_cast<std::size_t>(i)];
    // Rows outside the clip are skipped before any drawing.
    if (y < clip.y || y >= clip.y + clip.height) continue;
    painter.FillSolidRect({clip.x, y, clip.width, 1}, i == scale.highlighted ? strong : weak, clip);
  }
}

void PaintScalePaneFrame(Painter& painter, const Region& pane, const Rect& timeArea, int headerWidth,
                         const Rect& clip) {
  const bool top = !pane.IsRecessAbove();
  const bool bottom = !pane.IsRecessBelow();
  // An end is shaded only where no recess adjoins it; the time area's left and right sides are
  // shaded regardless.
  const std::int32_t ends = (top ? kShadeTop : 0) | (bottom ? kShadeBottom : 0);
  DrawSoftShadow(painter, kShadeLeft | kShadeRight | ends, timeArea, clip);
  // With recesses on both sides the header has no edge to shade.
  if (ends != 0) DrawEdgeShade(painter, ends, {0, 0, headerWidth, pane.RectRef().height}, clip);
}
