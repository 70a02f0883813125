/*
 * Keeps a place in the mixer's strips steady while the layout changes. FindZoomAnchor runs before
 * the new layout and stores a track and a fraction; AnchoredScrollOffset runs after it and looks
 * up that track's strip again, since positions and widths may differ. StripIntoViewOffset is
 * independent of the anchor.
 */
#include "regions/mixer/mixer_zoom_anchor.h"

#include <algorithm>
#include <cmath>

#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip_panel.h"

void FindZoomAnchor(const MixerStripPanel& panel, std::int32_t x, MixerZoomAnchor& anchor) {
  anchor.track.Reset();
  anchor.place = 0.0;
  const std::size_t count = panel.StripCount();
  if (count == 0) return;
  const std::int32_t gap = panel.ZoomClass();
  for (std::size_t i = 0; i < count; ++i) {
    const Rect& r = panel.Strip(i).RectRef();
    if (r.x + r.width <= x) continue;
    anchor.track.Set(panel.Strip(i).GetTrack());
    // The fraction starts at the gap left of the strip: with gap 4, a strip at 100 of width 96 and
    // x 146, it is 50 / 100 = 0.5.
    anchor.place = std::clamp(double(x + gap - r.x) / double(gap + r.width), 0.0, 1.0);
    return;
  }
  anchor.track.Set(panel.Strip(count - 1).GetTrack());
  anchor.place = 1.0;
}

std::int32_t AnchoredScrollOffset(const MixerStripPanel& panel, const MixerZoomAnchor& anchor, std::int32_t viewportX,
                                  std::int32_t viewportWidth) {
  const auto* track = static_cast<const Track*>(anchor.track.Get());
  const MixerStrip* strip = track != nullptr ? panel.StripOf(*track) : nullptr;
  if (strip == nullptr) return -1;
  const std::int32_t gap = panel.ZoomClass();
  const Rect& r = strip->RectRef();
  const std::int32_t offset =
      static_cast<std::int32_t>(std::trunc((gap + r.width) * anchor.place + 0.5)) + r.x - viewportX - gap;
  // The inner max keeps the upper bound at 0 when the panel is narrower than the viewport.
  return std::clamp(offset, 0, std::max(panel.RectRef().width - viewportWidth, 0));
}

std::int32_t StripIntoViewOffset(const Rect& r, std::int32_t v, std::int32_t w, std::int32_t g) noexcept {
  const std::int32_t left = r.x - g;
  const std::int32_t right = r.x + r.width + g;
  // The min lets the left end win when the strip is wider than the viewport.
  return std::min(right > v + w ? right - w : v, left);
}
