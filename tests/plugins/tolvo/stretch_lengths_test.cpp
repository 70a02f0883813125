/*
 * Pins the sample counts that ComputeStretchLengths derives from a sample rate, and how it treats
 * rates it cannot use. The expected counts are written out as numbers for three rates, while the
 * input history is checked through its relation to the other lengths.
 */
#include "plugins/tolvo/dsp/stretch_lengths.h"

#include <gtest/gtest.h>

#include <cmath>

struct LengthCase {
  double sampleRate;
  int segment, overlap, searchWindow, latency;
};

class StretchLengthsTest : public testing::TestWithParam<LengthCase> {};

TEST_P(StretchLengthsTest, FollowFromTheSampleRate) {
  const LengthCase& expected = GetParam();
  const StretchLengths lengths = ComputeStretchLengths(expected.sampleRate);
  EXPECT_EQ(lengths.segment, expected.segment);
  EXPECT_EQ(lengths.overlap, expected.overlap);
  EXPECT_EQ(lengths.capture, expected.overlap);
  EXPECT_EQ(lengths.searchWindow, expected.searchWindow);
  EXPECT_EQ(lengths.latency, expected.latency);
  EXPECT_EQ(lengths.inputHistory, 1 + 2 * (lengths.searchWindow + lengths.overlap + lengths.segment));
}

// In all three rows the segment is 0.04 of the rate and the overlap 0.015 of it, rounded down:
// 44100 gives 1764 and 661.5, cut to 661.
INSTANTIATE_TEST_SUITE_P(Rates, StretchLengthsTest,
                         testing::Values(LengthCase{44100, 1764, 661, 1097, 2342},
                                         LengthCase{48000, 1920, 720, 1195, 2547},
                                         LengthCase{96000, 3840, 1440, 2390, 5062}));

TEST(StretchLengths, InputRingAt44100IsTheBlockPlus7061) {
  // 1 + 2 * (1097 + 661 + 1764) = 7045, and a block of 16 makes 7061.
  EXPECT_EQ(16 + ComputeStretchLengths(44100).inputHistory, 7061);
}

TEST(StretchLengths, UnusableRatesFallBackOrAreLimited) {
  // Zero and NaN give the latency of 44100 Hz; rates too high or too low give the segment of
  // 768000 or 8000 Hz.
  EXPECT_EQ(ComputeStretchLengths(0.0).latency, 2342);
  EXPECT_EQ(ComputeStretchLengths(std::nan("")).latency, 2342);
  EXPECT_EQ(ComputeStretchLengths(1e12).segment, ComputeStretchLengths(768000.0).segment);
  EXPECT_EQ(ComputeStretchLengths(10.0).segment, ComputeStretchLengths(8000.0).segment);
}
