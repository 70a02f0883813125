/*
 * Checks the actions that pull curve points toward a target, shift them and spread them at random,
 * once on raw values and once on levels in decibels. One action is put into the history and then
 * computed again and again with new settings, as a dialog would do. Each computation must start
 * from the original values, and one undo must bring them back.
 */
#include "actions/curves/adjust_points_action.h"

#include <gtest/gtest.h>

#include "tests/actions/curves/curve_fixture.h"

using namespace tarvik_test;

namespace {

using AdjustPointsTest = CurveTest;
// Full scale of a point value, held in 64 signed bits like the targets and offsets, which may be
// negative.
constexpr std::int64_t kFull = 0x80000000;

// Compress is a percentage of the way to the target: at 50 toward full, 0x40000000 becomes
// 0x60000000. The offset is then added and the result held within 0 and full scale, so 0x40000000
// + 0x50000000 stops at 0x80000000.
TEST_F(AdjustPointsTest, RawValuesArePulledOffsetAndClamped) {
  struct Case {
    const char* name;
    std::int64_t target;
    std::int32_t compress;
    std::int64_t offset;
    std::vector<std::uint32_t> expected;  // of the points 0, 0x40000000, 0x80000000
  };
  const Case cases[] = {
      {"compress 100", 12345, 100, 0, {12345, 12345, 12345}},
      {"compress 50 toward full", kFull, 50, 0, {0x40000000, 0x60000000, 0x80000000}},
      {"offset below 0", 0, 0, -0x50000000, {0, 0, 0x30000000}},
      {"offset above full", 0, 0, 0x50000000, {0x50000000, 0x80000000, 0x80000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCurve();
    Point(0, 0, 0, true);
    Point(10, 0x40000000, 0, true);
    Point(20, 0x80000000, 0, true);
    auto* adjust = Do(std::make_unique<AdjustPointsAction>(token, *curve));
    adjust->Compute(token, *curve, c.target, c.compress, c.offset, 0, 1);
    // Working on the current values instead would pull the first point of the 50 percent case on
    // from 0x40000000 to 0x60000000.
    adjust->Compute(token, *curve, c.target, c.compress, c.offset, 0, 1);  // recomputing is the same
    EXPECT_EQ(Values(), c.expected);
    ASSERT_TRUE(UndoCurve());
    EXPECT_EQ(Values(), (std::vector<std::uint32_t>{0, 0x40000000, 0x80000000}));
    curve->History().Clear();
  }
}

TEST_F(AdjustPointsTest, GainModeWorksOnLevels) {
  Point(0, 0, 0, true);
  Point(10, 0x12345678, 0, true);
  auto* gain = Do(std::make_unique<AdjustGainPointsAction>(token, *curve));
  gain->Compute(token, *curve, 0.0, 0, 6.0, 0, 1);
  // The expected number is 0x80000000 * 10^(-134 / 60).
  EXPECT_EQ(Values()[0], 12548636u);  // -140 dB + 6 dB
  gain->Compute(token, *curve, 0.0, 0, 0.0, 0, 1);
  EXPECT_EQ(Values(), (std::vector<std::uint32_t>{0, 0x12345678}));  // exact without compress or offset
  gain->Compute(token, *curve, 0.0, 100, 0.0, 0, 1);
  EXPECT_EQ(Values(), (std::vector<std::uint32_t>{0x80000000, 0x80000000}));  // 0 dB is full scale
  EXPECT_DOUBLE_EQ(DecibelsToAmplitude(-20.0), 0.1);
}

TEST_F(AdjustPointsTest, TheSameSeedGivesTheSameRandomValues) {
  for (int i = 0; i < 8; ++i) Point(i, 0x40000000, 0, true);
  auto* adjust = Do(std::make_unique<AdjustPointsAction>(token, *curve));
  adjust->Compute(token, *curve, 0, 0, 0, 100, 42);
  const std::vector<std::uint32_t> first = Values();
  adjust->Compute(token, *curve, 0, 0, 0, 100, 42);
  EXPECT_EQ(Values(), first);
  adjust->Compute(token, *curve, 0, 0, 0, 100, 43);
  EXPECT_NE(Values(), first);
  // The values are unsigned, so one that slipped just below 0 would wrap to a huge number and fail
  // here too.
  for (std::uint32_t v : first) EXPECT_LE(v, 0x80000000u);
}

}  // namespace
