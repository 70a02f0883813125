#pragma once
// Where the Mixer pane's strips scroll. What a zoom by the pointer keeps in place: the strip under the pointer
// (the first whose right edge lies right of it, else the last) and the
// pointer's relative place in it, gap included; after the new layout the
// scroll offset that brings that place back under the pointer.

#include <cstdint>

#include "core/refs/object_ref.h"
#include "gui/geometry/rect.h"

class MixerStripPanel;

struct MixerZoomAnchor {
  ObjectRef track;
  double place = 0.0;  // 0..1 across the gap and the strip
};

// x in panel coordinates; no track when the panel has no strips.
void FindZoomAnchor(const MixerStripPanel& panel, std::int32_t x, MixerZoomAnchor& anchor);
// The scroll offset that puts the anchor at viewportX (the pointer's x
// from the viewport's left), clamped to the panel; none (-1) when the
// anchor's track has no strip now.
std::int32_t AnchoredScrollOffset(const MixerStripPanel& panel, const MixerZoomAnchor& anchor, std::int32_t viewportX,
                                  std::int32_t viewportWidth);

// The scroll offset that brings a strip rectangle r (panel coordinates)
// into a viewport at offset v of width w, with the zoom class gap g on
// each side: the right end first, then the left end.
std::int32_t StripIntoViewOffset(const Rect& r, std::int32_t v, std::int32_t w, std::int32_t g) noexcept;
