/*
 * Turns linear levels into positions, rectangles and colours for a level meter. MeterFraction
 * measures from the low end and DistanceFromTop from the 0 dB end of the same cube-root scale, so
 * ticks and bars agree. CombineChannelLevels reduces the channel readings to two slots, and the
 * colour functions take a level with a bar length in pixels. Nothing is kept between calls.
 */
#include "regions/tracks/track_meter_scale.h"

#include <algorithm>
#include <cmath>

namespace {

// -6, -12 and -24 dB.
constexpr float kTickLevels[3] = {0.50118723f, 0.25118864f, 0.06309573f};
constexpr int kHorizontalMaximum = 150;

// (1 - a^(1/3)) / 0.9: the distance from the 0 dB end.
float DistanceFromTop(float level) { return (1.0f - std::cbrt(level)) / (1.0f - kMeterFloorRoot); }

}  // namespace

// The clamp stops negative input, but a level under the floor still gives a negative fraction: 0
// gives about -0.11, while 0.125 gives (0.5 - 0.1) / 0.9, about 0.44.
float MeterFraction(float level) noexcept {
  return (std::cbrt(std::max(level, 0.0f)) - kMeterFloorRoot) / (1.0f - kMeterFloorRoot);
}

// A height of 100 gives 22, 41 and 66.
std::array<int, 3> VerticalMeterTicks(int height) noexcept {
  std::array<int, 3> ticks{};
  for (int i = 0; i < 3; ++i) ticks[i] = static_cast<int>(DistanceFromTop(kTickLevels[i]) * float(height));
  return ticks;
}

std::array<int, 3> HorizontalMeterTicks(const Rect& meter) noexcept {
  std::array<int, 3> ticks{};
  for (int i = 0; i < 3; ++i)
    ticks[i] = static_cast<int>(float(meter.x + meter.width - 1) - DistanceFromTop(kTickLevels[i]) * float(meter.width));
  return ticks;
}

Rect HorizontalMeterRect(int leftPaneWidth, int reserve, int buttonSize, int stripX) noexcept {
  const int margin = 5 * buttonSize / 18;
  const int end = leftPaneWidth - reserve - 5 * buttonSize - margin - 13;
  const int span = end - margin;
  // With a pane of 300, no reserve, buttons of 18 and stripX 0, the margin is 5, end 192 and span
  // 187, so left becomes max(192 - 40 - 29, 42) = 123 and the bar is 69 long.
  int left = margin;
  if (span > 100)
    left = std::max(end - 40 - (span - 100) / 3, end - kHorizontalMaximum);
  else if (span > 40)
    left = end - 40;
  if (end <= left + 5) return {};
  int x = left - stripX;
  int width = end - left;
  if (x < margin) {
    width -= margin - x;
    x = margin;
  }
  if (width <= 5) return {};
  return {x, (buttonSize - 10) / 2, width, 10};
}

StripLevels CombineChannelLevels(std::span<const ChannelMeterReading> readings) noexcept {
  StripLevels levels;
  if (readings.size() >= 3) {
    levels.peak[0] = levels.rms[0] = kMeterFloor;
    for (const ChannelMeterReading& r : readings) {
      levels.peak[0] = std::max(levels.peak[0], r.peak);
      levels.overload[0] = std::max(levels.overload[0], r.overload);
      levels.rms[0] = std::max(levels.rms[0], r.rms);
    }
    return levels;
  }
  // At most two readings are left here, so the index stays within the slots; an unused slot keeps
  // its zeros.
  for (std::size_t i = 0; i < readings.size(); ++i) {
    levels.peak[i] = std::max(readings[i].peak, kMeterFloor);
    levels.overload[i] = readings[i].overload;
    levels.rms[i] = std::max(readings[i].rms, kMeterFloor);
  }
  return levels;
}

namespace {

ColorValue GradientAt(const MeterColors& colors, int index) {
  if (colors.gradient.empty()) return colors.overload;
  const int last = static_cast<int>(colors.gradient.size()) - 1;
  return colors.gradient[static_cast<std::size_t>(std::clamp(index * last / 255, 0, last))];
}

}  // namespace

ColorValue PeakBarColor(const MeterColors& colors, float level, float overload, int length, int meterLength) {
  if (level > 1.0f) return colors.overload;
  const int index = meterLength > 0 ? std::clamp(length * 255 / meterLength, 0, 255) : 0;
  const ColorValue color = GradientAt(colors, index);
  if (overload <= 0.0f) return color;
  return BlendColors(color, colors.overload, static_cast<int>(std::min(overload, 1.0f) * 255.0f));
}

ColorValue RmsBarColor(const MeterColors& colors, float level, float low, float high, int length, int meterLength) {
  if (level > 1.0f || level > high) return colors.overload;
  if (level > low) {
    const float share = high > low ? (level - low) / (high - low) : 1.0f;
    return BlendColors(GradientAt(colors, 255), colors.overload, static_cast<int>(share * 255.0f));
  }
  // If low lies so near the floor that reach is 0, the top entry is taken instead of dividing by
  // zero.
  const int reach = static_cast<int>(MeterFraction(low) * float(meterLength));
  const int index = reach > 0 ? std::clamp(length * 255 / reach, 0, 255) : 255;
  return GradientAt(colors, index);
}

float ScaledRmsLevel(float level, int meterScale) noexcept {
  // The floor test also keeps zero and negative levels away from the logarithm.
  if (meterScale == 0 || level <= kMeterFloor) return level;
  return std::pow(10.0f, (20.0f * std::log10(level) + 3.0f) / 20.0f);
}
