#include <algorithm>

#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/scrolling/list_control.h"
#include "gui/shading/shading.h"

void ListControl::Paint(Painter& painter, const Rect& clip) {
  painter.SelectFont(font);
  const std::int32_t bottom = PaintVisibleRows(painter, clip);
  if (backgroundColor == 0xFFFFFFFF) return;
  const Rect below{contentRect_.x, bottom, contentRect_.width, RectRef().height - bottom};
  if (!below.IsEmpty()) painter.FillSolidRect(below, ResolveThemeColor(backgroundColor), clip);
}

void ListControl::PaintOver(Painter& painter, const Rect& clip) {
  ScrollIndicator::PaintOver(painter, clip);
  if (shadowSides != 0) DrawSoftShadow(painter, shadowSides, contentRect_, clip);
}

void ListControl::PaintRowBackground(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect,
                                     const Rect& clip) {
  ColorValue base = backgroundColor;
  if (selected) base = IsFocused() ? ThemeColorRef(4) : ThemeColorRef(6);
  if (base == 0xFFFFFFFF) return;
  base = ResolveThemeColor(base);
  if (row != FocusRow()) {
    painter.FillSolidRect(rowRect, base, clip);
    return;
  }
  const std::int32_t first = std::max(rowRect.y, clip.y);
  const std::int32_t end = std::min(rowRect.Bottom(), clip.Bottom());
  for (std::int32_t y = first; y < end; ++y) {
    const std::int32_t line = y - rowRect.y;
    const int change = FocusRowLineChange(line, rowRect.height);
    const bool edge = line == 0 || line == rowRect.height - 1;
    const ColorValue color = edge ? DarkenColor(base, 80) : AdjustColorLightness(base, change);
    painter.FillSolidRect({clip.x, y, clip.width, 1}, color, clip);
  }
}

void ListControl::PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip) {
  PaintRowBackground(painter, row, selected, rowRect, clip);
  const std::wstring text = GetRowText(row);
  if (text.empty()) return;
  ColorValue color = ThemeColorRef(3);
  if (selected) color = IsFocused() ? ThemeColorRef(5) : ThemeColorRef(7);
  painter.SetColor(ResolveThemeColor(color));
  const Rect textRect{rowRect.x + 3, rowRect.y + 1, rowRect.width - 6, rowRect.height - 2};
  painter.DrawText(textRect, clip, kTextCenterVertically, text.c_str(), text.size());
}
