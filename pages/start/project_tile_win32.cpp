/*
 * Paints a project tile in two passes. Paint lays down the frame of an open project, the panel
 * colour, the picture and the plus sign of a tile without a path, then the edge; PaintOver puts
 * the name and detail strips and the pressed tint on top. Both work from PictureRect and pass the
 * clip on to what they draw, so they can repaint a part of the tile.
 */
#include <algorithm>

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/outer_shadow.h"
#include "core/system/font.h"
#include "gui/painter/painter.h"
#include "gui/painter/text_ellipsis.h"
#include "pages/start/project_tile.h"

namespace {

constexpr std::uint8_t kOpenFrameAlpha = 160;
constexpr std::uint8_t kPressedTintAlpha = 64;
constexpr std::uint8_t kNameStripAlpha = 224;
constexpr std::uint8_t kDetailStripAlpha = 240;
constexpr int kDetailTextBlend = 128;
constexpr int kPlusSignBlend = 64;
constexpr int kPressedLineDarkening = 64;

ColorValue Theme(int index) { return ResolveThemeColor(ThemeColorRef(index)); }

Rect Grown(const Rect& rect, std::int32_t by) {
  return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

}  // namespace

void ProjectTile::Paint(Painter& painter, const Rect& clip) {
  const Rect picture = PictureRect();
  const ColorValue panel = Theme(ThemePalette::kPanelBackground);
  if (open) painter.FillRectClipped(Grown(picture, spacing_ - 1), Theme(ThemePalette::kSelection), kOpenFrameAlpha, clip);
  const SharedBitmap& image = Image();
  // The panel colour has to lie below whatever the picture does not hide: no picture yet, one with
  // transparent parts, or one still drawn at less than full alpha.
  if (!image || image->hasAlpha || Alpha() < 255) painter.FillSolidRect(picture, panel, clip);
  Rect visible = picture;
  if (image && Alpha() > 0 && IntersectRect(visible, clip)) {
    // The cover rect is computed for a picture at the origin, then shifted to the tile's place. It
    // may reach beyond the tile, so drawing is limited to the visible part.
    Rect cover = CoverRect({picture.width, picture.height}, image->Size(), topAligned);
    cover.x += picture.x;
    cover.y += picture.y;
    painter.DrawBitmapStretched(cover, visible, *image, static_cast<std::uint8_t>(Alpha()));
  }
  if (path.empty()) {
    const ColorValue plus = BlendColors(panel, Theme(ThemePalette::kText), kPlusSignBlend);
    // The plus scales with the height: at 160 its two bars are 80 long and 20 thick, and both are
    // centred on the same point.
    const std::int32_t h = picture.height;
    const std::int32_t cx = picture.x + picture.width / 2;
    const std::int32_t cy = picture.y + h / 2;
    painter.FillSolidRect({cx - h / 16, cy - h / 4, h / 8, h / 2}, plus, clip);
    painter.FillSolidRect({cx - h / 4, cy - h / 16, h / 2, h / 8}, plus, clip);
  }
  if (!pressed_) {
    DrawOuterShadow(painter, picture, clip);
  } else {
    painter.DrawFrame(Grown(picture, 1), DarkenColor(panel, kPressedLineDarkening), clip);
  }
}

void ProjectTile::PaintOver(Painter& painter, const Rect& clip) {
  const Rect picture = PictureRect();
  const ColorValue panel = Theme(ThemePalette::kPanelBackground);
  const ColorValue text = Theme(ThemePalette::kText);
  painter.SelectFont(DefaultFont());
  // A text height of 16 gives a padding of 2, and so a strip 20 high.
  const std::int32_t padding = painter.TextExtent(L"X", 1).height / 8;
  const std::int32_t textWidth = picture.width - 2 * spacing_;
  // An empty line gets height 0, which drawStrip takes as nothing to draw, so the other strip
  // closes up.
  const auto stripHeight = [&](const std::wstring& line) {
    return line.empty() ? 0 : painter.TextExtent(line.c_str(), line.size()).height + 2 * padding;
  };
  const std::int32_t nameHeight = stripHeight(name);
  const std::int32_t detailHeight = stripHeight(detail);
  // The strips stack up from the picture's bottom: two of 20 in a height of 160 start 120 down.
  // When they are taller than the picture, they start at its top edge instead.
  const std::int32_t top = std::max(picture.y, picture.Bottom() - detailHeight - nameHeight);
  const TextMeasure measure = [&](std::wstring_view line) { return painter.TextWidth(line.data(), line.size()); };
  const auto drawStrip = [&](std::int32_t y, std::int32_t height, const std::wstring& line, std::uint8_t alpha,
                             ColorValue colour) {
    if (height == 0) return;
    painter.FillRectClipped({picture.x, y, picture.width, height}, panel, alpha, clip);
    const std::wstring shown = ShortenWithEllipsis(line, textWidth, measure);
    painter.SetColor(colour);
    painter.DrawText({picture.x + spacing_, y + padding, textWidth, height - 2 * padding}, clip, 0, shown.c_str(),
                     shown.size());
  };
  drawStrip(top, nameHeight, name, kNameStripAlpha, text);
  drawStrip(top + nameHeight, detailHeight, detail, kDetailStripAlpha, BlendColors(panel, text, kDetailTextBlend));
  // The tint comes last so that it also covers the strips.
  if (pressed_) painter.FillRectClipped(PictureRect(), Theme(ThemePalette::kSelection), kPressedTintAlpha, clip);
}
