// The host tree has no fonts: every character is a cell.
#include "gui/hints/hint_text_metrics.h"

PixelSize MeasureWrappedTextIn(const Font*, const std::wstring& text, std::int32_t wrapWidth) {
  return MeasureInCells(text, wrapWidth);
}

std::int32_t LineHeightOf(const Font*) { return kTextCellHeight; }
