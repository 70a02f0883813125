/*
 * Fits the label's size to its text, measured in its font.
 */
#include "gui/controls/text_label.h"

#include "gui/hints/hint_text_metrics.h"

void TextLabel::SizeToText(std::int32_t wrapWidth) {
  const PixelSize size = MeasureWrappedTextIn(font, text, wrapWidth);
  SetSize(size.width, size.height);
}
