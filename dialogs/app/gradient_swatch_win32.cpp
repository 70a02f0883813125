/*
 * Paints a gradation preview from two stored colours, recomputing its columns on each paint so
 * that they follow the current width.
 */
#include "dialogs/app/gradient_swatch.h"

#include <windows.h>

#include <vector>

#include "dialogs/app/gradient_columns.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"

void GradientSwatch::SetColors(ColorValue low, ColorValue high) {
  low_ = low;
  high_ = high;
  // No background erase is requested, because Paint covers the full width with columns.
  if (Hwnd() != nullptr) InvalidateRect(static_cast<HWND>(Hwnd()), nullptr, FALSE);
}

void GradientSwatch::Paint(Painter& painter, const Rect& rect) {
  const std::vector<ColorValue> columns = GradientColumns(low_, high_, rect.width);
  for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    painter.FillSolidRect({rect.x + i, rect.y, 1, rect.height}, columns[static_cast<std::size_t>(i)], rect);
  // Drawn last, or the columns would cover it.
  DrawSoftShadow(painter, kShadeAllSides, rect, rect);
}
