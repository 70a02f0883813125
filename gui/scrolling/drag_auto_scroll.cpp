#include "gui/scrolling/drag_auto_scroll.h"

#include <algorithm>
#include <cmath>

bool DragAutoScroll::Track(std::int32_t y, std::int32_t height, std::uint32_t nowMs) {
  const std::int32_t band = std::max(bandWidth, 2);
  std::int32_t direction = 0;
  std::int32_t depth = 0;
  if (y >= 0 && y < height) {
    // The nearer edge wins where the bands of a low view overlap.
    const std::int32_t fromTop = y;
    const std::int32_t fromBottom = height - 1 - y;
    if (fromTop < band && fromTop <= fromBottom) {
      direction = -1;
      depth = band - fromTop;
    } else if (fromBottom < band) {
      direction = 1;
      depth = band - fromBottom;
    }
  }
  if (direction == 0) {
    Stop();
    return false;
  }
  if (direction != direction_) {
    lastMs_ = nowMs;
    pending_ = 0.0;
  }
  direction_ = direction;
  depth_ = depth;
  return true;
}

std::int32_t DragAutoScroll::Step(std::uint32_t nowMs) {
  if (direction_ == 0) return 0;
  const std::int32_t band = std::max(bandWidth, 2);
  const double elapsed = static_cast<double>(nowMs - lastMs_);
  lastMs_ = nowMs;
  const double share = static_cast<double>(depth_) / band;
  pending_ += share * share * pixelsPerSecond * elapsed / 1000.0;
  const double whole = std::floor(pending_);
  pending_ -= whole;
  return direction_ * static_cast<std::int32_t>(whole);
}

void DragAutoScroll::Stop() {
  direction_ = 0;
  depth_ = 0;
  pending_ = 0.0;
}
