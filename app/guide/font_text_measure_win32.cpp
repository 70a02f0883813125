#include "app/guide/font_text_measure.h"

#include "core/system/font.h"
#include "gui/painter/painter.h"

PixelSize MeasureWrappedInFont(const Font* font, std::wstring_view text, std::int32_t width) {
  // One memory painter for every measure: the page is measured line by line.
  static Painter* const painter = [] {
    auto* made = new Painter;
    made->InitMemory();
    return made;
  }();
  painter->SelectFont(font != nullptr ? font : DefaultFont());
  return painter->MeasureWrappedText(text.data(), text.size(), width);
}
