/*
 * Turns a frequency response into one pixel row per column and converts between pixels, hertz and
 * decibels on the same axes. SetSize has to come first, because Compute fills the arrays it
 * allocates. Compute stores the frequency and level ranges that the conversions read, so handles
 * and grid lines placed through them line up with the curve. The free functions at the end map
 * parameter values to hertz and decibels and need no plot.
 */
#include "fxeditors/eq_curve_plot.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;

}  // namespace

void EqCurvePlot::SetSize(std::int32_t columnCount, std::int32_t rowCount) {
  columns = std::max(columnCount, 0);
  rows = std::max(rowCount, 0);
  // Every column holds row 0 until the next Compute, so a resize has to be followed by one.
  magnitudeRows.assign(std::size_t(columns), 0);
  phaseRows.assign(std::size_t(columns), 0);
}

void EqCurvePlot::SetFrequencyRange(float lowest, float highest) {
  lowestFrequency = lowest;
  highestFrequency = highest;
  logLowest = std::log10(lowest);
  logSpan = std::log10(highest) - logLowest;
}

std::int32_t EqCurvePlot::RowOfLevel(float dB) const {
  if (rows <= 0) return 0;
  const float span = highestLevel - lowestLevel;
  // Adding 0.5 rounds to the nearest row: with 49 rows and -24..24 dB, 0 dB gives 24 * 48 / 48 +
  // 0.5 = 24.5, row 24.
  const float r = (highestLevel - dB) * static_cast<float>(rows - 1) / span + 0.5f;
  // Infinities and NaNs land on the first or last row.
  if (!(r > 0.0f)) return 0;
  if (r >= static_cast<float>(rows - 1)) return rows - 1;
  return std::clamp(static_cast<std::int32_t>(r), 0, rows - 1);
}

std::int32_t EqCurvePlot::ColumnOfFrequency(float hz) const {
  // The highest frequency comes out at about columns, one past the last column, and one below the
  // lowest can be negative.
  return static_cast<std::int32_t>((std::log10(hz) - logLowest) / logSpan * static_cast<float>(columns));
}

float EqCurvePlot::FrequencyOfColumn(float column) const {
  return std::pow(10.0f, column * logSpan / static_cast<float>(std::max(columns, 1)) + logLowest);
}

float EqCurvePlot::LevelOfRow(float row) const {
  return highestLevel - (highestLevel - lowestLevel) * row / static_cast<float>(std::max(rows - 1, 1));
}

void EqCurvePlot::Compute(float lowest, float highest, float lowLevel, float highLevel, std::int32_t n,
                          const float* magnitudes, const float* phases) {
  SetFrequencyRange(lowest, highest);
  lowestLevel = lowLevel;
  highestLevel = highLevel;
  if (columns <= 0 || n <= 0 || magnitudes == nullptr) return;
  const std::int32_t zeroRow = RowOfLevel(0.0f);
  // A plug-in's phases may be anything: rows beyond the plot (and NaNs)
  // are held to one plot height around it.
  const auto phaseRow = [&](float radians) {
    // A full turn spans the plot height, so pi on 100 rows lies 50 rows above the 0 dB row. The
    // range test precedes the cast; offsets that fail it, NaN included, count as 0.
    const float offset = radians / kTwoPi * static_cast<float>(rows);
    const float limit = static_cast<float>(rows);
    return zeroRow - static_cast<std::int32_t>(offset >= -limit && offset <= limit ? offset : 0.0f);
  };
  if (columns < n - 1 || n == 1) {
    for (std::int32_t i = 0; i < columns; ++i) {
      // The product is 64-bit so that it cannot overflow. With 512 points on 100 columns, column 0
      // takes points 0..4 and column 1 points 5..9.
      std::int32_t k0 = static_cast<std::int32_t>(std::int64_t(i) * (n - 1) / columns);
      std::int32_t k1 = static_cast<std::int32_t>(std::int64_t(i + 1) * (n - 1) / columns) - 1;
      if (n == 1) k0 = k1 = 0;
      k1 = std::max(k1, k0);
      float low = magnitudes[k0];
      float high = magnitudes[k0];
      float phaseSum = 0.0f;
      for (std::int32_t k = k0; k <= k1; ++k) {
        low = std::min(low, magnitudes[k]);
        high = std::max(high, magnitudes[k]);
        if (phases != nullptr) phaseSum += phases[k];
      }
      // The first column has no point before it and compares with the one after its range instead.
      const std::int32_t referenceIndex = i == 0 ? std::min(k1 + 1, n - 1) : k0 - 1;
      const float reference = magnitudes[std::max(referenceIndex, 0)];
      // With a reference of 0 dB, a low of -6 and a high of 4, the column shows -6; a tie shows
      // the high.
      const float shown = std::fabs(reference - low) > std::fabs(high - reference) ? low : high;
      magnitudeRows[std::size_t(i)] = RowOfLevel(shown);
      phaseRows[std::size_t(i)] =
          phases != nullptr ? phaseRow(phaseSum / static_cast<float>(k1 - k0 + 1)) : zeroRow;
    }
    return;
  }
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    // There are at least n - 1 columns here, so each segment covers one or more and steps is never
    // 0.
    const std::int32_t c0 = static_cast<std::int32_t>(std::int64_t(i) * columns / (n - 1));
    const std::int32_t c1 = static_cast<std::int32_t>(std::int64_t(i + 1) * columns / (n - 1)) - 1;
    const float steps = static_cast<float>(c1 - c0 + 1);
    const float magnitudeStep = (magnitudes[i + 1] - magnitudes[i]) / steps;
    const float phaseStep = phases != nullptr ? (phases[i + 1] - phases[i]) / steps : 0.0f;
    for (std::int32_t c = c0; c <= c1 && c < columns; ++c) {
      const float t = static_cast<float>(c - c0);
      magnitudeRows[std::size_t(c)] = RowOfLevel(magnitudes[i] + magnitudeStep * t);
      phaseRows[std::size_t(c)] = phases != nullptr ? phaseRow(phases[i] + phaseStep * t) : zeroRow;
    }
  }
}

float EqFrequencyOfValue(float value) {
  const float low = std::log10(20.0f);
  return std::pow(10.0f, low + value * (std::log10(20000.0f) - low));
}

float EqValueOfFrequency(float hz) {
  const float low = std::log10(20.0f);
  return (std::log10(hz) - low) / (std::log10(20000.0f) - low);
}

float EqGainOfValue(float value) { return 36.0f * value - 18.0f; }

// Clamps by itself, so 24 dB gives 1; EqValueOfFrequency does not, and its callers have to.
float EqValueOfGain(float dB) { return (std::clamp(dB, -18.0f, 18.0f) + 18.0f) / 36.0f; }
