#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "pages/inspector/inspector_section_header.h"

void PaintSectionHeader(Painter& painter, const Rect& face, const Rect& clip, const SectionHeaderText& header) {
  const Rect area{face.x + header.gap, face.y, face.width - header.gap, face.height};
  const ColorValue text = ResolveThemeColor(ThemeColorRef(ThemePalette::kText));
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  painter.SelectFont(header.font);
  painter.SetColor(BlendColors(text, panel, 128));
  painter.DrawText(area, clip, kTextCenterVertically, header.label.data(), header.label.size());
  if (header.name.empty()) return;
  painter.SetColor(header.nameFade != 0 ? BlendColors(text, panel, header.nameFade) : text);
  painter.DrawText({area.x + header.column, area.y, area.width - header.column, area.height}, clip,
                   kTextCenterVertically, header.name.data(), header.name.size());
}
