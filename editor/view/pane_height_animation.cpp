/*
 * Animates a pane's height by elapsed time and works out how much room the other panes leave.
 * After Start, the pane calls Step with the clock and Painted after each paint; without Painted,
 * Step holds back further intermediate heights until the duration is over.
 */
#include "editor/view/pane_height_animation.h"

#include <algorithm>
#include <cstdlib>

#include "editor/profiles/region_type.h"
#include "editor/view/region.h"
#include "editor/view/timeline_view.h"

void PaneHeightAnimation::Start(std::int32_t fromHeight, std::int32_t toHeight, std::uint32_t nowMs) noexcept {
  animating = true;
  height = from = fromHeight;
  to = toHeight;
  // Backdated by a heartbeat, so that the first step already moves.
  startMs = nowMs - 25;
  // 300 to 20 is 280 pixels, or 1400 ms, cut to 500.
  durationMs = std::min(static_cast<std::uint32_t>(std::abs(fromHeight - toHeight)) * kMsPerPixel, kLongestMs);
  // Equal stamps mean no step is waiting for its paint, so the first one is not held back.
  lastStepMs = lastPaintMs;
}

bool PaneHeightAnimation::Step(std::uint32_t nowMs) noexcept {
  if (!animating) return false;
  // Unsigned subtraction stays right when the millisecond clock wraps around.
  const std::uint32_t t = std::min(nowMs - startMs, durationMs);
  // Tested before the pacing, so the animation ends on time even if nothing was painted.
  if (t >= durationMs) {
    const bool changed = height != to;
    Finish();
    return changed;
  }
  if (lastStepMs > lastPaintMs || nowMs - lastPaintMs <= kPaintPacingMs) return false;
  const std::int32_t next = from + static_cast<std::int32_t>((std::int64_t(to) - from) * std::int64_t(t) / durationMs);
  if (next == height) return false;
  height = next;
  lastStepMs = nowMs;
  return true;
}

void PaneHeightAnimation::Finish() noexcept {
  height = to;
  animating = false;
}

bool AnotherPaneCanGrow(const TimelineView& host, const Region& pane) {
  for (const auto& region : host.GetRegions()) {
    if (region->Parent() == nullptr) break;
    const RegionType* d = region->Descriptor();
    // Both heights are clamped by the region itself, so a pane whose limits leave no real gain
    // does not count.
    if (region.get() != &pane && d != nullptr &&
        region->ClampHeight(host, d->maxHeight) > region->ClampHeight(host, region->RectRef().height))
      return true;
  }
  return false;
}

std::int32_t RoomForPane(const TimelineView& host, const Region& pane) {
  int room = host.RectRef().height;
  for (const auto& region : host.GetRegions())
    if (region.get() != &pane && region->Descriptor() != nullptr)
      room -= region->ClampHeight(host, region->Descriptor()->minHeight);
  return std::max(room, 0);
}
