/*
 * Paints the two parts of an inspector section, the header's text with its icon and the body with
 * its focus frame. The theme colours are looked up at each call and nothing is kept between calls,
 * so a repaint is enough to show a changed theme, name or focus.
 */
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget.h"
#include "pages/inspector/inspector_name_fade.h"
#include "pages/inspector/inspector_section_header.h"

void PaintSectionHeader(Painter& painter, const Rect& face, const Rect& clip, const SectionHeaderText& header) {
  // The right edge stays that of the face: with a gap of 5, a width of 200 becomes 195.
  const Rect area{face.x + header.gap, face.y, face.width - header.gap, face.height};
  const ColorValue text = ResolveThemeColor(ThemeColorRef(ThemePalette::kText));
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  painter.SelectFont(header.font);
  painter.SetColor(BlendColors(text, panel, 128));
  painter.DrawText(area, clip, kTextCenterVertically, header.label.data(), header.label.size());
  std::int32_t x = area.x + header.column;
  if (header.icon != nullptr) {
    Rect part = clip;
    // A 16 pixel icon in a 21 pixel face starts (21 - 16) / 2 = 2 pixels down; the name then
    // begins 3 pixels after the icon.
    painter.DrawBitmapPart({x, face.y + (face.height - header.icon->height) / 2}, part,
                           const_cast<Bitmap&>(*header.icon), header.iconAlpha);
    x += header.icon->width + 3;
  }
  if (header.name.empty()) return;
  painter.SetColor(HeaderNameColor(text, panel, header.nameFade, header.nameFadeIn));
  painter.DrawText({x, area.y, area.Right() - x, area.height}, clip, kTextCenterVertically, header.name.data(),
                   header.name.size());
}

void PaintSectionBody(Painter& painter, std::int32_t width, std::int32_t height, const Rect& clip, const Widget& panel,
                      const Widget& list) {
  const ColorValue background = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  painter.FillSolidRect({0, 0, width, height}, background, clip);
  painter.FillSolidRect({0, 0, width, 1}, DarkenColor(background, 16), clip);
  // A list that is detached or sits in another parent gets no frame, even when focused.
  if (list.Parent() != &panel || !list.IsFocused()) return;
  const Rect l = list.RectRef();
  const ColorValue select = ResolveThemeColor(ThemeColorRef(ThemePalette::kSelection));
  // The frame lies outside the list: one at x 5 and 100 wide is framed from 3 to 107, in strips 2
  // thick that leave the list's own area alone.
  const Rect frame{l.x - 2, l.y - 2, l.width + 4, l.height + 4};
  painter.FillSolidRect({frame.x, frame.y, frame.width, 2}, select, clip);
  painter.FillSolidRect({frame.x, frame.Bottom() - 2, frame.width, 2}, select, clip);
  painter.FillSolidRect({frame.x, frame.y, 2, frame.height}, select, clip);
  painter.FillSolidRect({frame.Right() - 2, frame.y, 2, frame.height}, select, clip);
}
