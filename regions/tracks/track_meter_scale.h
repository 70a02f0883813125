#pragma once
// The arithmetic of a track header's level meter: the cube-root scale from
// -60 dB to full scale, where the meter and its -6, -12 and -24 dB ticks lie
// (a vertical column at the header's right end or a horizontal bar left of
// its buttons), the levels a refresh keeps of a track's channels, and the
// colour of a peak or RMS bar.

#include <array>
#include <cstdint>
#include <span>

#include "engine/meters/meter_reader.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/geometry/rect.h"

// -60 dB, the meter's low end, and its cube root.
inline constexpr float kMeterFloor = 1e-3f;
inline constexpr float kMeterFloorRoot = 0.1f;

// Where a level lies along the meter from its low end, 0..1 (beyond for
// levels above full scale): (a^(1/3) - 0.1) / 0.9.
float MeterFraction(float level) noexcept;

// The -6, -12 and -24 dB ticks of a vertical meter of the height (y from
// the top, 0 dB at the top).
std::array<int, 3> VerticalMeterTicks(int height) noexcept;
// The same ticks along a horizontal meter (x, 0 dB at the right end).
std::array<int, 3> HorizontalMeterTicks(const Rect& meter) noexcept;

// A horizontal meter's rectangle in strip coordinates: it ends 5 buttons,
// a margin and 13 pixels left of the header's right end, at most 150 long;
// an empty rectangle when 5 pixels or fewer are left for it.
Rect HorizontalMeterRect(int leftPaneWidth, int reserve, int buttonSize, int stripX) noexcept;

// What a strip's meter shows of up to two channels.
struct StripLevels {
  std::array<float, 2> peak{};
  std::array<float, 2> overload{};
  std::array<float, 2> rms{};
  bool operator==(const StripLevels&) const noexcept = default;
};

// The levels of a meter of `channels` channels from their readings: three
// or more give their maxima in slot 0; one or two keep their own slots with
// peak and RMS raised to the floor.
StripLevels CombineChannelLevels(std::span<const ChannelMeterReading> readings) noexcept;

// The colours a bar is drawn in.
struct MeterColors {
  std::span<const ColorValue> gradient;  // 256 entries, low to high
  ColorValue overload = 0;
};

// A peak bar of the level reaching `length` of `meterLength` pixels: the
// gradient at its length, mixed toward the overload colour by the overload;
// the overload colour above full scale.
ColorValue PeakBarColor(const MeterColors& colors, float level, float overload, int length, int meterLength);
// An RMS bar with the zone levels low < high (both 1 for the peak scales):
// the overload colour above high or full scale, the top colour mixed toward
// it between the two, below low the gradient stretched up to low.
ColorValue RmsBarColor(const MeterColors& colors, float level, float low, float high, int length, int meterLength);
// An RMS level raised by 3 dB for every meter scale but the plain peak
// scale; levels at the floor stay.
float ScaledRmsLevel(float level, int meterScale) noexcept;
