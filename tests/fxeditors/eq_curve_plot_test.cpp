// The response plot's axes and how points become rows per column.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fxeditors/eq_curve_plot.h"

namespace {

EqCurvePlot PlotOf(std::int32_t columns, std::int32_t rows, float highest = 22050.0f) {
  EqCurvePlot plot;
  plot.SetSize(columns, rows);
  plot.SetFrequencyRange(EqCurvePlot::kLowestFrequency, highest);
  return plot;
}

TEST(EqCurvePlot, LevelsLandOnRowsClampedIntoThePlot) {
  const EqCurvePlot plot = PlotOf(600, 201);
  struct Case {
    float dB;
    std::int32_t row;
  } cases[] = {{18.0f, int(6.0f * 200 / 48 + 0.5f)}, {0.0f, 100}, {24.0f, 0}, {-24.0f, 200}, {40.0f, 0}, {-40.0f, 200},
               {std::numeric_limits<float>::infinity(), 0}, {-std::numeric_limits<float>::infinity(), 200}};
  for (const Case& c : cases) EXPECT_EQ(plot.RowOfLevel(c.dB), c.row) << c.dB;
  EXPECT_FLOAT_EQ(plot.LevelOfRow(25.0f), 18.0f);
}

TEST(EqCurvePlot, TheAxisRunsFrom15HzToHalfTheRateWith20HzNearTheLeftEdge) {
  const EqCurvePlot plot = PlotOf(1000, 100);
  EXPECT_EQ(plot.ColumnOfFrequency(15.0f), 0);
  EXPECT_EQ(plot.ColumnOfFrequency(22050.0f), 1000);
  EXPECT_NEAR(plot.ColumnOfFrequency(20.0f) / 1000.0, 0.04, 0.002);
  EXPECT_NEAR(plot.FrequencyOfColumn(500.0f), std::sqrt(15.0f * 22050.0f), 1.0f);
  // The band values: 20 Hz .. 20 kHz and -18 .. +18 dB.
  EXPECT_NEAR(EqFrequencyOfValue(0.0f), 20.0f, 1e-3f);
  EXPECT_NEAR(EqFrequencyOfValue(1.0f), 20000.0f, 0.1f);
  EXPECT_NEAR(EqValueOfFrequency(EqFrequencyOfValue(0.3f)), 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(EqGainOfValue(0.75f), 9.0f);
  EXPECT_FLOAT_EQ(EqValueOfGain(30.0f), 1.0f);
}

// 128 points on 100 columns: each column shows the extreme of its points
// that lies farther from the point before, so a one-point peak stays.
TEST(EqCurvePlot, DecimationKeepsANarrowPeakAndDip) {
  EqCurvePlot plot = PlotOf(100, 97);
  std::vector<float> magnitudes(128, 0.0f);
  magnitudes[40] = 12.0f;
  magnitudes[90] = -12.0f;
  plot.Compute(15.0f, 22050.0f, -24.0f, 24.0f, 128, magnitudes.data(), nullptr);
  // Column i covers the points i * 127 / 100 .. (i + 1) * 127 / 100 - 1.
  const auto rowAtPoint = [&](int k) {
    int i = 0;
    while ((i + 1) * 127 / 100 - 1 < k) ++i;
    return plot.magnitudeRows[std::size_t(i)];
  };
  EXPECT_EQ(rowAtPoint(40), plot.RowOfLevel(12.0f));
  EXPECT_EQ(rowAtPoint(90), plot.RowOfLevel(-12.0f));
  EXPECT_EQ(rowAtPoint(10), plot.RowOfLevel(0.0f));
}

// 128 points on 600 columns are joined linearly: a ramp stays a ramp.
TEST(EqCurvePlot, WideViewsInterpolateBetweenPoints) {
  EqCurvePlot plot = PlotOf(600, 97);
  std::vector<float> magnitudes(128);
  for (int k = 0; k < 128; ++k) magnitudes[std::size_t(k)] = -24.0f + 48.0f * float(k) / 127.0f;
  plot.Compute(15.0f, 22050.0f, -24.0f, 24.0f, 128, magnitudes.data(), nullptr);
  EXPECT_EQ(plot.magnitudeRows[0], 96);
  for (std::size_t c = 1; c < 600; ++c) EXPECT_LE(plot.magnitudeRows[c], plot.magnitudeRows[c - 1]) << c;
  EXPECT_LE(plot.magnitudeRows[599], 1);
}

}  // namespace
