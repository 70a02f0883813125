/*
 * Maps amplitudes and fader positions to pixel rows, and rows back to decibels. Rebuild has to run
 * first, since it sets the band and fills the mark table that the fader and reverse mappings read.
 */
#include "regions/mixer/mixer_scale.h"

#include <cmath>

namespace {

// The law's raw position of a cube root: linear up to 1 (0 dB), then the
// bent top.
double Bend(double c) noexcept { return c <= 1.0 ? c : 1.25 - 0.25 * std::pow(c - 2.0, 4.0); }

double TopAmplitude(bool lowTop) noexcept { return std::pow(10.0, (lowTop ? 3.0 : 12.0) / 20.0); }

// Bend's value at the top level, computed once for each law; dividing by it puts the top at 1. For
// +12 dB it is about 1.2426.
double Normaliser(bool lowTop) noexcept {
  static const double kHigh = Bend(std::cbrt(TopAmplitude(false)));
  static const double kLow = Bend(std::cbrt(TopAmplitude(true)));
  return lowTop ? kLow : kHigh;
}

}  // namespace

void MixerScale::Rebuild(std::int32_t scaleTop, std::int32_t scaleLength, bool effectChainTop, double scale) {
  top = scaleTop;
  length = scaleLength;
  lowTop = effectChainTop;
  uiScale = scale;
  if (length <= 0) return;
  for (int i = 0; i < kMarkCount; ++i)
    markY[std::size_t(i)] = LevelToY(static_cast<float>(std::pow(10.0, (12 - i) / 20.0)));
}

std::int32_t MixerScale::LevelToY(float amplitude) const noexcept {
  if (amplitude >= static_cast<float>(TopAmplitude(lowTop))) return top;
  // Negative input counts as silence and lands on the last row. With top 10, length 101 and the
  // +12 dB law, amplitude 1 gives 0.805 and so row 30.
  const double p = Bend(std::cbrt(std::fmax(double(amplitude), 0.0))) / Normaliser(lowTop);
  return top + (length - 1) - static_cast<std::int32_t>(std::trunc((length - 1) * p + 0.5));
}

std::int32_t MixerScale::FaderFractionToY(float fraction) const noexcept {
  const float bottom = static_cast<float>(top + length - 1);
  const float zero = static_cast<float>(markY[kZeroMark]);
  return static_cast<std::int32_t>(std::trunc(bottom - (bottom - zero) * fraction));
}

float MixerScale::YToDecibels(std::int32_t y) const noexcept {
  if (y == markY[kZeroMark]) return 0.0f;
  if (y <= markY[0]) return 12.0f;
  if (y >= markY[60]) return -48.0f;
  // Rows are whole pixels, so the formula below would return a value slightly off a mark; these
  // rows return the exact figure.
  for (int db : {6, 3, -3, -6, -12, -24, -40})
    if (y == MarkY(db)) return float(db);
  if (length >= 200.0 * uiScale)
    for (int db : {2, 1, -1, -2})
      if (y == MarkY(db)) return float(db);
  double e = double(top + length - y - 1) / double(length - 1) * Normaliser(false);
  // Solves Bend's curved part for the cube root; at or below 0 dB the position already is the cube
  // root.
  if (y < markY[kZeroMark] && e > 1.0) e = 2.0 - std::pow(5.0 - 4.0 * e, 0.25);
  return static_cast<float>(20.0 * std::log10(e * e * e));
}

// The exponents are decibels divided by 20: setting 4 gives 0.1 (-20 dB) and about 0.158 (-16 dB).
// Other settings keep offset 0 and both levels at 1.
MeterScaleMarks MeterScaleMarks::For(int meterScale) noexcept {
  const auto k = [meterScale](int offset, double reference, double warning) {
    return MeterScaleMarks{meterScale, offset, float(std::pow(10.0, reference)), float(std::pow(10.0, warning))};
  };
  switch (meterScale) {
    case 2: return k(-12, -0.6, -0.4);
    case 3: return k(-14, -0.7, -0.5);
    case 4: return k(-20, -1.0, -0.8);
    default: return {meterScale};
  }
}
