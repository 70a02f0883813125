#pragma once
// The equaliser's response as rows per pixel column: a logarithmic
// frequency axis across the columns and a level axis down the rows. When
// there are more points than columns each column shows the extreme of its
// points that lies farther from the one before (narrow peaks stay
// visible); otherwise the points are joined linearly.

#include <cstdint>
#include <vector>

#include "gui/controls/color_arithmetic.h"
#include "gui/geometry/rect.h"

class Painter;

struct EqCurvePlot {
  static constexpr float kLowestFrequency = 15.0f;
  static constexpr float kLowestLevel = -24.0f;
  static constexpr float kHighestLevel = 24.0f;

  // Resizes the row arrays for the columns (none below 1).
  void SetSize(std::int32_t columnCount, std::int32_t rowCount);
  void SetFrequencyRange(float lowest, float highest);

  // The row of a level in dB (clamped into the plot), the column of a
  // frequency (not clamped), and back.
  std::int32_t RowOfLevel(float dB) const;
  std::int32_t ColumnOfFrequency(float hz) const;
  float FrequencyOfColumn(float x) const;
  float LevelOfRow(float y) const;

  // Fills the rows from n points of magnitudes (dB) and phases (radians,
  // may be null) on the frequency range.
  void Compute(float lowest, float highest, float lowestLevel, float highestLevel, std::int32_t n,
               const float* magnitudes, const float* phases);

  // Bars from the 0 dB row to each column's row; neighbours of equal bars
  // merge into one rectangle.
  void Draw(Painter& painter, const Rect& clip, ColorValue magnitudeColor, bool withPhase) const;
  void DrawGrid(Painter& painter, const Rect& clip, bool fineGrid) const;
  void DrawLabels(Painter& painter, const Rect& clip) const;

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::vector<std::int32_t> magnitudeRows;
  std::vector<std::int32_t> phaseRows;
  float lowestFrequency = kLowestFrequency;
  float highestFrequency = 22050.0f;
  float logLowest = 0.0f;
  float logSpan = 1.0f;
  float lowestLevel = kLowestLevel;
  float highestLevel = kHighestLevel;
};

// The equaliser's band values: frequency on 20 Hz .. 20 kHz (log), gain on
// -18 .. +18 dB.
float EqFrequencyOfValue(float value);
float EqValueOfFrequency(float hz);
float EqGainOfValue(float value);
float EqValueOfGain(float dB);
