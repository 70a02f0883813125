/*
 * Moves a height in a straight line from one value to another over a time that grows with the
 * distance up to a limit; Step reports whether the height changed.
 */
#include "regions/mixer/mixer_height_animation.h"

#include <algorithm>
#include <cstdlib>

void MixerHeightAnimation::Start(std::int32_t fromHeight, std::int32_t toHeight, std::uint32_t nowMs) noexcept {
  animating = true;
  height = from = fromHeight;
  to = toHeight;
  // Backdated by a heartbeat, so that the first step already moves.
  startMs = nowMs - 25;
  durationMs = std::min(static_cast<std::uint32_t>(std::abs(fromHeight - toHeight)) * kMsPerPixel, kLongestMs);
  lastStepMs = lastPaintMs;
}

bool MixerHeightAnimation::Step(std::uint32_t nowMs) noexcept {
  if (!animating) return false;
  const std::uint32_t t = std::min(nowMs - startMs, durationMs);
  if (t >= durationMs) {
    const bool changed = height != to;
    Finish();
    return changed;
  }
  if (lastStepMs > lastPaintMs || nowMs - lastPaintMs <= kPaintPacingMs) return false;
  // The product is taken in 64 bits so that it cannot overflow. From 200 to 100 with t 50 of 200
  // ms, -5000 / 200 gives 175.
  const std::int32_t next = from + static_cast<std::int32_t>((std::int64_t(to) - from) * std::int64_t(t) / durationMs);
  if (next == height) return false;
  height = next;
  lastStepMs = nowMs;
  return true;
}

void MixerHeightAnimation::Finish() noexcept {
  height = to;
  animating = false;
}
