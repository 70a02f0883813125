#include "model/events/fade_envelope.h"

#include <algorithm>

#include "model/events/event.h"

namespace {

constexpr std::uint8_t kLineShape = 1;
constexpr std::uint8_t kHoldShape = 0;
constexpr std::uint8_t kBendShape = 2;
// Handles along the time axis.
constexpr float kLevelHandles = 0.0f;

void SetEnvelopePoint(PointEvent& point, std::int64_t position, std::uint32_t value, std::uint8_t shape,
                      std::uint32_t outHandle, std::uint32_t inHandle) noexcept {
  point.position = position;
  point.value = value;
  point.flags = static_cast<std::uint8_t>((point.flags & ~event_flags::kPointShapeMask) | shape);
  point.handleAngle = kLevelHandles;
  point.outHandle = outHandle;
  point.inHandle = inHandle;
}

// One fade from point `from` to point `to`: a curve with handles of its
// length times the percentages, else a line (the end point holds).
void PlaceFade(PointEvent& from, PointEvent& to, std::int64_t start, std::uint32_t startValue, std::int64_t end,
               std::uint32_t endValue, const std::uint8_t (&curve)[2]) noexcept {
  if (IsShapedFade(curve)) {
    const std::int64_t length = end - start;
    SetEnvelopePoint(from, start, startValue, kBendShape, std::uint32_t(curve[0] * length / 100), 0);
    SetEnvelopePoint(to, end, endValue, kBendShape, 0, std::uint32_t(curve[1] * length / 100));
  } else {
    SetEnvelopePoint(from, start, startValue, kLineShape, 0, 0);
    SetEnvelopePoint(to, end, endValue, kHoldShape, 0, 0);
  }
}

}  // namespace

FadeEnvelopeTimes SourceFadeTimes(const SoundEvent& event) noexcept {
  const std::int64_t offset = event.sourceOffset;
  const std::int64_t length = event.sampleLength;
  const std::int64_t in = std::max<std::int64_t>(0, event.fadeIn);
  const std::int64_t out = std::max<std::int64_t>(0, event.fadeOut);
  const std::int64_t outStart = offset + std::max(in, length - out);
  return {offset, offset + in, outStart, outStart + std::max<std::int64_t>(0, offset + length - outStart)};
}

bool IsShapedFade(const std::uint8_t (&curve)[2]) noexcept { return curve[0] != 0 || curve[1] != 0; }

void PlaceFadeEnvelope(PointEvent (&points)[4], const FadeEnvelopeTimes& times, std::uint32_t level,
                       const SoundEvent& event) noexcept {
  PlaceFade(points[0], points[1], times.start, 0, times.fadeInEnd, level, event.fadeInCurve);
  PlaceFade(points[2], points[3], times.fadeOutStart, level, times.end, 0, event.fadeOutCurve);
}
