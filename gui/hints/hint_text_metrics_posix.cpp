// The host tree has no fonts: every character is a cell of 7 x 16.
#include "gui/hints/hint_text_metrics.h"

#include <algorithm>

namespace {

constexpr std::int32_t kCellWidth = 7;
constexpr std::int32_t kCellHeight = 16;

}  // namespace

PixelSize MeasureWrappedTextIn(const Font*, const std::wstring& text, std::int32_t wrapWidth) {
  if (text.empty()) return {};
  const auto width = static_cast<std::int32_t>(text.size()) * kCellWidth;
  if (wrapWidth <= 0 || width <= wrapWidth) return {width, kCellHeight};
  const std::int32_t perLine = std::max(wrapWidth / kCellWidth, 1);
  const auto lines = (static_cast<std::int32_t>(text.size()) + perLine - 1) / perLine;
  return {perLine * kCellWidth, lines * kCellHeight};
}

std::int32_t LineHeightOf(const Font*) { return kCellHeight; }
