/*
 * Turns pointer positions into a page width: Begin records the grab, then WidthAt derives each
 * width from it.
 */
#include "pages/frame/splitter_drag.h"

#include <algorithm>

void SplitterDrag::Begin(SplitterKind kind, std::int32_t x, const Rect& splitter, std::int32_t width) {
  kind_ = kind;
  grab_ = kind == SplitterKind::kHelp ? splitter.Right() - x : x - splitter.x;
  startWidth_ = width;
}

std::int32_t SplitterDrag::WidthAt(std::int32_t x, std::int32_t frameWidth, std::int32_t centreMin,
                                   std::int32_t gap) const {
  const std::int32_t most = frameWidth - centreMin - gap;
  const std::int32_t wanted = kind_ == SplitterKind::kHelp ? frameWidth - grab_ - x : x - grab_;
  // The outer max wins: a frame too narrow for centreMin gives 0, not a negative width.
  return std::max(0, std::min(most, wanted));
}
