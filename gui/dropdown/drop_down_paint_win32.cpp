#include <algorithm>

#include "core/system/font.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/dropdown/drop_down_selector.h"
#include "gui/images/image_registry.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"

namespace {

constexpr int kCornerDarkening = 88;
constexpr std::uint8_t kDisabledIconAlpha = 40;

}  // namespace

void DropDownButton::UpdateFrameImage() {
  const PixelSize size{face_.width, face_.height};
  if (frameImage_ && frameImage_->size == size && frameImage_->side == side) return;
  ImageRegistry* registry = CurrentImageRegistry();
  frameImage_ = registry != nullptr ? registry->GetFrameImage(size, side) : SharedRef<FrameImage>{};
}

void DropDownButton::PaintFace(Painter& painter, const Rect& visible) {
  const ColorValue faceColor = ResolveThemeColor(selected_ ? selectedColor : color);
  if (pressed_) {
    painter.FillSolidRect(visible, faceColor, visible);
  } else {
    for (int i = 0; i < face_.height; ++i)
      painter.FillSolidRect({face_.x, face_.y + i, face_.width, 1},
                            DarkenColor(faceColor, RowDarkening(i, face_.height)), visible);
  }
  const ColorValue corner = DarkenColor(faceColor, kCornerDarkening);
  for (int x : {face_.x, face_.Right() - 1}) painter.FillSolidRect({x, face_.y, 1, 1}, corner, visible);
}

void DropDownButton::Paint(Painter& painter, const Rect& clip) {
  UpdateFrameImage();
  if (frameImage_) frameImage_->Draw(painter, face_.Origin(), pressed_, clip);
  Rect visible = face_;
  if (IntersectRect(visible, clip)) {
    PaintFace(painter, visible);
    Bitmap* shownIcon = selected_ && selectedIcon != nullptr ? selectedIcon : icon;
    if (shownIcon != nullptr && !shownIcon->IsEmpty()) {
      const Point at{label.x + (label.width - shownIcon->width) / 2, label.y + (label.height - shownIcon->height) / 2};
      Rect part = visible;
      painter.DrawBitmapPart(at, part, *shownIcon, enabled ? 255 : kDisabledIconAlpha);
    }
    if (!selected_ && side != 0 && innerShadow) DrawTintedSoftShadow(painter, side, face_, visible, color);
    const Font* font = font_ != nullptr ? font_ : DefaultFont();
    if (!text_.empty() && font != nullptr) {
      painter.SelectFont(font);
      painter.SetColor(selected_ ? selectedTextColor : textColor);
      if (secondText_.empty()) {
        painter.DrawText(label, visible, kTextCenterHorizontally | kTextCenterVertically, text_.c_str(), text_.size());
      } else {
        Rect line = label;
        line.height -= font->LineHeight();
        painter.DrawText(line, visible, kTextCenterHorizontally | kTextCenterVertically, text_.c_str(), text_.size());
        line.y += font->LineHeight();
        painter.DrawText(line, visible, kTextCenterHorizontally | kTextCenterVertically, secondText_.c_str(),
                         secondText_.size());
      }
    }
  }
  if (owner != nullptr) owner->PaintOverButton(painter, *this, clip);
}

void DropDownSelector::Paint(Painter& painter, const Rect& clip) {
  if (background == 0xFFFFFFFF) return;
  painter.FillSolidRect(clip, background, clip);
}
