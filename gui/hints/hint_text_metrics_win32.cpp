#include <limits>

#include "core/system/font.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"

namespace {

// A memory painter with the font selected.
void PrepareMeasuring(Painter& painter, const Font* font) {
  painter.InitMemory();
  painter.SelectFont(font != nullptr ? font : DefaultFont());
}

}  // namespace

PixelSize MeasureWrappedTextIn(const Font* font, const std::wstring& text, std::int32_t wrapWidth) {
  if (text.empty()) return {};
  if (UsesCellTextMetrics()) return MeasureInCells(text, wrapWidth);
  Painter painter;
  PrepareMeasuring(painter, font);
  const std::int32_t width = wrapWidth > 0 ? wrapWidth : std::numeric_limits<std::int32_t>::max() / 2;
  const PixelSize size = painter.MeasureWrappedText(text.c_str(), text.size(), width);
  painter.Finish();
  return size;
}

std::int32_t LineHeightOf(const Font* font) {
  if (UsesCellTextMetrics()) return kTextCellHeight;
  Painter painter;
  PrepareMeasuring(painter, font);
  const std::int32_t height = painter.TextExtent(L"Ag", 2).height;
  painter.Finish();
  return height;
}
