/*
 * Paints the label from back to front: background, image, then text, leaving out what is unset and
 * resolving theme references at each paint.
 */
#include "core/system/font.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/text_label.h"
#include "gui/painter/painter.h"

void TextLabel::Paint(Painter& painter, const Rect& clip) {
  // Drawing is in the label's own coordinates, hence the origin at 0, 0.
  const Rect whole{0, 0, RectRef().width, RectRef().height};
  if (backgroundColor != 0xFFFFFFFF)
    painter.FillRectClipped(whole, ResolveThemeColor(backgroundColor), backgroundAlpha, clip);
  if (image != nullptr) {
    if (image->width == whole.width && image->height == whole.height)
      painter.DrawBitmapAlpha({0, 0}, *image, 255);
    else
      painter.TileBitmap(whole, *image, AbsolutePosition());
  }
  if (text.empty() || textColor == 0xFFFFFFFF) return;
  painter.SelectFont(font != nullptr ? font : DefaultFont());
  painter.SetColor(ResolveThemeColor(textColor));
  painter.DrawText(whole, clip, textFlags, text.c_str(), text.size());
}
