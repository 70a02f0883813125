/*
 * Turns a sound event's fade times and gain into four curve points and a lane that maps time to
 * pixels, and hands both to the curve painter. MakeFadeEnvelopeLane fills points and lane
 * together, since both must use the same time axis; Draw builds fresh entries from them for each
 * paint.
 */
#include "regions/tracks/fade_envelope_lane.h"

#include <algorithm>

#include "regions/tracks/hover_parts.h"

// The entries hold addresses inside this object, so they must not outlive it, and a copy of the
// lane needs entries of its own.
std::vector<CurveEntry> FadeEnvelopeLane::Entries() const {
  std::vector<CurveEntry> entries;
  entries.reserve(4);
  for (const PointEvent& point : points)
    entries.push_back({point.position, &point, point.handleAngle, point.outHandle, point.inHandle});
  return entries;
}

void FadeEnvelopeLane::Draw(CurveCanvas& canvas, const Rect& clip) const {
  // The lane's width is one less than the content's, so the 1 added here brings the last column
  // back.
  Rect area{lane.left, lane.top, lane.width + 1, static_cast<int>(lane.height)};
  if (!IntersectRect(area, clip)) return;
  CurvePainter painter = lane;
  painter.DrawPoints(canvas, Entries(), nullptr, nullptr, area);
}

FadeEnvelopeLane MakeFadeEnvelopeLane(const FadeEnvelopeTimes& times, std::int64_t start, std::int64_t length,
                                      const Rect& content, std::int32_t gain, const SoundEvent& event) {
  FadeEnvelopeLane envelope;
  for (PointEvent& point : envelope.points) point.InitInPlace();
  PlaceFadeEnvelope(envelope.points, times, static_cast<std::uint32_t>(GainCurveValue(gain)), event);
  CurvePainter& lane = envelope.lane;
  lane.left = content.x;
  lane.width = std::max(content.width - 1, 0);
  lane.top = content.y;
  lane.height = static_cast<std::uint32_t>(std::max(content.height, 0));
  lane.timeOrigin = start;
  lane.timeSpan = length;
  const std::int64_t shorter = std::min(times.fadeInEnd - times.start, times.end - times.fadeOutStart);
  // Fades of 5000 and 2000 give a step of 20; a shorter fade below 100 would divide to 0, hence
  // the floor of 1.
  lane.curveStep = std::max<std::int64_t>(1, shorter / 100);
  return envelope;
}

bool HasShapedFade(const SoundEvent& event) noexcept {
  return IsShapedFade(event.fadeInCurve) || IsShapedFade(event.fadeOutCurve);
}
