#include "core/system/font.h"
#include "gui/bitmap/bitmap.h"
#include "gui/hints/hint_bubble.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"

void HintBubble::Paint(Painter& painter, const Rect& clip) {
  const Rect bubble = BubbleRect();
  if (content == nullptr) {
    if (backgroundColor_ != 0xFFFFFFFF)
      painter.FillRectClipped(bubble, ResolveThemeColor(backgroundColor_), kBackgroundAlpha, clip);
    painter.SetColor(ResolveThemeColor(textColor_));
    const Rect text{bubble.x + margin_, bubble.y, bubble.width - 2 * margin_, bubble.height - 2 * margin_};
    const Font* selected = nullptr;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Font* font = lineFonts_[i] != nullptr ? lineFonts_[i] : DefaultFont();
      if (i == 0 || font != selected) painter.SelectFont(font);
      selected = font;
      const std::int32_t top = bubbleY_ + lineOffsets_[i];
      const std::wstring& line = lines_[i];
      painter.DrawWrappedText({text.x, top, text.width, bubble.Bottom() - top}, clip, line.c_str(), line.size());
    }
  }
  if (arrowImage_ != nullptr) {
    painter.DrawBitmapAlpha({arrowX_, arrowY_}, *arrowImage_, 255);
    DrawDropShadow(painter, kShadeAllSides, bubble, clip);
  }
}
