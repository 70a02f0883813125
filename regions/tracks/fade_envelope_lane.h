#pragma once
// A sound box's fade envelope as the curve painter draws it in the Tracks
// pane: the event's four envelope points at its gain's level, at times on
// the pane's time axis, and the lane that maps the event onto the box's
// content, its start on the left column and its end on the right one.

#include <cstdint>
#include <vector>

#include "gui/geometry/rect.h"
#include "gui/knobs/curve_painter.h"
#include "model/curves/curve_cache.h"
#include "model/events/event.h"
#include "model/events/fade_envelope.h"

class CurveCanvas;

struct FadeEnvelopeLane {
  CurvePainter lane;
  PointEvent points[4] = {};

  // The points as the painter's prepared entries (pointing into points).
  std::vector<CurveEntry> Entries() const;
  // The envelope in the lane, cut to the content and the clip.
  void Draw(CurveCanvas& canvas, const Rect& clip) const;
};

// times are the envelope's on the axis where the event lies from start
// for length; gain in hundredths of a decibel. The curves are evaluated in
// steps of a hundredth of the shorter fade (at least 1).
FadeEnvelopeLane MakeFadeEnvelopeLane(const FadeEnvelopeTimes& times, std::int64_t start, std::int64_t length,
                                      const Rect& content, std::int32_t gain, const SoundEvent& event);

// Whether either of the event's fades has a shape.
bool HasShapedFade(const SoundEvent& event) noexcept;
