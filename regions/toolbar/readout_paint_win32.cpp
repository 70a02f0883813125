/*
 * Draws a finished readout layout in layers: the fills in their given order, then the text cells,
 * then the edge shade over the bounds. A cell's own shade, or else the fill found under its
 * centre, gives the colour that its faded text is blended with.
 */
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/toolbar/position_readouts.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr int kReadoutShadeCount = 0;
constexpr ColorValue kReadoutText = 0x04000000;
constexpr int kFadeAmount = 224;

// Shifts the layout's shades 1..5 to the steps -2..2, so shade 3 is step 0.
ColorValue ReadoutCellShade(int n) { return ShadeOf(kReadoutShadeCount, n - 3); }

// The shade of the last background fill under the point.
int ShadeUnder(const ReadoutLayout& layout, Point point) {
  int shade = 5;
  // Later fills overwrite earlier ones, as they do when painted. The width test passes over
  // vertical 1-pixel rules, and 5 stands when no fill holds the point.
  for (const ReadoutFill& fill : layout.fills)
    if (fill.area.width > 1 && point.x >= fill.area.x && point.x < fill.area.x + fill.area.width &&
        point.y >= fill.area.y && point.y < fill.area.y + fill.area.height)
      shade = fill.shade;
  return shade;
}

// Where a line of text of the width sits in its cell.
Rect TextBox(const ReadoutCell& cell, int width, int height) {
  Rect box{cell.area.x, cell.area.y, width, height};
  // Right-aligned text 40 wide in a cell at x 10, 60 wide, starts at 10 + 60 - 40 = 30.
  if ((cell.align & kTextAlignRight) != 0) box.x = cell.area.x + cell.area.width - width;
  if ((cell.align & kTextCenterVertically) != 0) box.y = cell.area.y + (cell.area.height - height) / 2;
  if ((cell.align & kTextAlignBottom) != 0) box.y = cell.area.y + cell.area.height - height;
  return box;
}

}  // namespace

void PaintReadoutLayout(Painter& painter, const Rect& clip, const Rect& bounds, const ReadoutLayout& layout) {
  for (const ReadoutFill& fill : layout.fills) painter.FillSolidRect(fill.area, ReadoutCellShade(fill.shade), clip);
  const Font* font = GetToolbarServices().textFont;
  painter.SelectFont(font);
  const ColorValue text = ResolveThemeColor(kReadoutText);
  const int lineHeight = LineHeightOf(font);
  for (const ReadoutCell& cell : layout.cells) {
    const int background = cell.opaqueShade != 0 ? cell.opaqueShade
                                                 : ShadeUnder(layout, {cell.area.x + cell.area.width / 2,
                                                                       cell.area.y + cell.area.height / 2});
    // Fills just the box the text takes, not the whole cell, so what lies around the text stays
    // visible. The width is measured in the font selected above.
    if (cell.opaqueShade != 0) {
      const int width = painter.TextWidth(cell.text.c_str(), cell.text.size());
      painter.FillSolidRect(TextBox(cell, width, lineHeight), ReadoutCellShade(cell.opaqueShade), clip);
    }
    painter.SetColor(cell.faded ? BlendColors(text, ReadoutCellShade(background), kFadeAmount) : text);
    painter.DrawText(cell.area, clip, cell.align, cell.text.c_str(), cell.text.size());
  }
  DrawEdgeShade(painter, 15, bounds, clip);
}
