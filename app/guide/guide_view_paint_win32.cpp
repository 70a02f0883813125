// Painting of the guide view: the header tiled with the texture, the page's
// background in the panel colour and a dark line under the header.
#include "app/guide/guide_look.h"
#include "app/guide/guide_view.h"
#include "gui/painter/painter.h"

namespace {

constexpr std::uint8_t kHeaderLineAlpha = 96;

}  // namespace

void GuideHeaderPanel::Paint(Painter& painter, const Rect& clip) {
  Bitmap* texture = view_.Look().Texture();
  if (texture == nullptr) return;
  Rect area{0, 0, RectRef().width, RectRef().height};
  if (IntersectRect(area, clip)) painter.TileBitmap(area, *texture, {0, 0});
}

void GuideView::Paint(Painter& painter, const Rect& clip) {
  const std::int32_t header = header_.RectRef().height;
  painter.FillSolidRect({0, header, RectRef().width, RectRef().height - header}, look_.PanelBackground(), clip);
}

void GuideView::PaintOver(Painter& painter, const Rect& clip) {
  const std::int32_t header = header_.RectRef().height;
  painter.FillRectClipped({0, header - 1, RectRef().width, 1}, 0, kHeaderLineAlpha, clip);
}
