/*
 * Paints the background and separators of a header row, with all colours derived from the theme's
 * panel colour.
 */
#include "pages/project/page_header_row.h"

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"

void PaintPageHeaderRow(Painter& painter, const Rect& row, std::initializer_list<std::int32_t> separatorXs,
                        const Rect& face, const Rect& clip) {
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  painter.FillSolidRect(row, panel, clip);
  ShadeSet shades;
  MakeColorShades(shades, panel);
  for (const std::int32_t x : separatorXs) {
    painter.FillSolidRect({x, face.y, 1, face.height}, shades[2], clip);
    // Drawn second, this covers the middle of the first line: a face 18 high leaves two pixels of
    // shades[2] showing above and below 14 of shades[1].
    painter.FillSolidRect({x, face.y + 2, 1, face.height - 4}, shades[1], clip);
  }
}
