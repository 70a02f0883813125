#include "gui/hints/hint_text_metrics.h"

#include <algorithm>

namespace {

constexpr std::int32_t kCellWidth = 7;
bool cellMetrics = false;

}  // namespace

PixelSize MeasureInCells(const std::wstring& text, std::int32_t wrapWidth) {
  if (text.empty()) return {};
  const auto width = static_cast<std::int32_t>(text.size()) * kCellWidth;
  if (wrapWidth <= 0 || width <= wrapWidth) return {width, kTextCellHeight};
  const std::int32_t perLine = std::max(wrapWidth / kCellWidth, 1);
  const auto lines = (static_cast<std::int32_t>(text.size()) + perLine - 1) / perLine;
  return {perLine * kCellWidth, lines * kTextCellHeight};
}

void SetCellTextMetrics(bool cells) noexcept { cellMetrics = cells; }
bool UsesCellTextMetrics() noexcept { return cellMetrics; }
