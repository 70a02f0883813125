/*
 * Begin fixes the end points and the duration; At derives each position from the clock alone, so
 * skipped steps cost no distance.
 */
#include "editor/view/scroll_animation.h"

#include <algorithm>
#include <cmath>

void ScrollAnimation::Begin(std::int64_t startTime, std::int64_t targetTime, int startColumn, int targetColumn,
                            int verticalFrom, int verticalTo, std::uint32_t nowMs) {
  startTime_ = startTime;
  targetTime_ = targetTime;
  verticalFrom_ = verticalFrom;
  verticalTo_ = verticalTo;
  const double dx = static_cast<double>(targetColumn) - startColumn;
  const double dy = static_cast<double>(verticalTo) - verticalFrom;
  // 30 columns across and 40 pixels down take 50 ms.
  durationMs_ = static_cast<std::uint32_t>(std::min<double>(kMaxDurationMs, std::sqrt(dx * dx + dy * dy)));
  // Set back one heartbeat, so At already shows 25 ms of progress at the time of Begin.
  startTick_ = nowMs - kHeartbeatMs;
}

ScrollAnimation::Step ScrollAnimation::At(std::uint32_t nowMs) const {
  const std::uint32_t elapsed = nowMs - startTick_;
  // Also catches a duration of 0, which the division below must not see.
  if (elapsed >= durationMs_) return {targetTime_, verticalTo_, true};
  const auto part = [&](std::int64_t from, std::int64_t to) {
    const __int128 moved = static_cast<__int128>(to - from) * elapsed / durationMs_;
    return from + static_cast<std::int64_t>(moved);
  };
  return {part(startTime_, targetTime_), static_cast<int>(part(verticalFrom_, verticalTo_)), false};
}
