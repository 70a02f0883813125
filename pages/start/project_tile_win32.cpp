#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/outer_shadow.h"
#include "gui/painter/painter.h"
#include "pages/start/project_tile.h"

namespace {

constexpr std::uint8_t kOpenFrameAlpha = 160;
constexpr std::uint8_t kPressedTintAlpha = 64;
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
  if (!image || image->hasAlpha || Alpha() < 255) painter.FillSolidRect(picture, panel, clip);
  Rect visible = picture;
  if (image && Alpha() > 0 && IntersectRect(visible, clip)) {
    Rect cover = CoverRect({picture.width, picture.height}, image->Size(), topAligned);
    cover.x += picture.x;
    cover.y += picture.y;
    painter.DrawBitmapStretched(cover, visible, *image, static_cast<std::uint8_t>(Alpha()));
  }
  if (path.empty()) {
    const ColorValue plus = BlendColors(panel, Theme(ThemePalette::kText), kPlusSignBlend);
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
  if (pressed_) painter.FillRectClipped(PictureRect(), Theme(ThemePalette::kSelection), kPressedTintAlpha, clip);
}
