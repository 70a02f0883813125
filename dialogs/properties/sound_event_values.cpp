/*
 * Converts fade lengths between frames and tenths of a millisecond and lays out the four preview
 * points in frames, with curve percentages turned into handle lengths.
 */
#include "dialogs/properties/sound_event_values.h"

#include <algorithm>
#include <cmath>

std::uint32_t FadeTenthsOf(std::int64_t frames, std::int32_t rate) noexcept {
  if (rate <= 0 || frames <= 0) return 0;
  const double tenths = static_cast<double>(frames) / rate * 10000.0 + 0.5;
  // The limit is applied while the value is still a double, because converting one too large for
  // 32 bits is undefined.
  return static_cast<std::uint32_t>(std::min(tenths, double(kMaxFadeTenths)));
}

std::int64_t FadeFramesOf(std::uint32_t tenths, std::int32_t rate) noexcept {
  if (rate <= 0) return 0;
  return static_cast<std::int64_t>(static_cast<double>(rate) * tenths / 10000.0 + 0.5);
}

std::uint32_t FadeTenthsFromMilliseconds(double milliseconds) noexcept {
  // Written as a negated test so that NaN gives 0 too.
  if (!(milliseconds > 0)) return 0;
  if (milliseconds * 10.0 >= kMaxFadeTenths) return kMaxFadeTenths;
  return static_cast<std::uint32_t>(std::lround(milliseconds * 10.0));
}

FadePreview PlanFadePreview(const SoundEventShape& s) noexcept {
  const std::int64_t fi = std::max<std::int64_t>(s.fadeIn, 0);
  const std::int64_t fo = std::max<std::int64_t>(s.fadeOut, 0);
  FadePreview preview;
  auto& p = preview.points;
  p[0].time = s.offset;
  p[1].time = s.offset + fi;
  // Overlapping fades cut the fade-out: with offset 0, length 100, fade-in 60 and fade-out 70, 30
  // is before 60, so point 2 lands at 60 and out becomes 40.
  p[2].time = s.length - fo < fi ? s.offset + fi : s.offset + s.length - fo;
  const std::int64_t out = std::max<std::int64_t>(0, s.offset + s.length - p[2].time);
  p[3].time = p[2].time + out;
  p[0].handle = s.fadeInCurve[0] * fi / 100;
  p[1].handle = s.fadeInCurve[1] * fi / 100;
  p[2].handle = s.fadeOutCurve[0] * out / 100;
  p[3].handle = s.fadeOutCurve[1] * out / 100;
  return preview;
}

int DraggedCurveValue(int pressValue, int dx, int width, bool rising) noexcept {
  // Across 101 pixels, a drag of 25 moves the value by 25.
  const int d = width > 1 ? dx * 100 / (width - 1) : 0;
  return std::clamp(rising ? pressValue + d : pressValue - d, 0, 100);
}
