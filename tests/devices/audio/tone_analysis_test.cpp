/*
 * Builds a synthetic capture with known tones and silences, then checks what FindToneSegments
 * measures and which deviations ToneProblems reports for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/devices/audio/real/tone_analysis.h"

using tone_check::FindToneSegments;
using tone_check::ToneExpectation;
using tone_check::ToneProblems;

namespace {

constexpr std::int32_t kRate = 48000;

// The phase starts at zero on each call, so two appended tones do not continue each other's wave.
void AppendTone(std::vector<std::int16_t>& s, double seconds, double frequency, double amplitude) {
  const std::size_t n = std::size_t(seconds * kRate);
  for (std::size_t i = 0; i < n; ++i)
    s.push_back(std::int16_t(std::lround(amplitude * 32767.0 * std::sin(6.283185307179586 * frequency * double(i) / kRate))));
}
void AppendSilence(std::vector<std::int16_t>& s, double seconds) { s.insert(s.end(), std::size_t(seconds * kRate), 0); }

}  // namespace

TEST(ToneAnalysis, FindsSegmentsTheirFrequencyLevelAndDroppedStretches) {
  std::vector<std::int16_t> s;
  AppendSilence(s, 0.2);
  AppendTone(s, 1.0, 997.0, 0.5);
  AppendSilence(s, 0.008);  // dropped
  AppendTone(s, 1.0, 997.0, 0.5);
  AppendSilence(s, 0.5);
  AppendTone(s, 2.0, 440.0, 0.1);
  AppendSilence(s, 0.1);

  const auto segments = FindToneSegments(s, kRate);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_NEAR(segments[0].start, 0.2, 0.003);
  // The dropped stretch counts towards the length: 1.0 + 0.008 + 1.0 s.
  EXPECT_NEAR(segments[0].seconds, 2.008, 0.005);
  EXPECT_NEAR(segments[0].frequency, 997.0, 0.05);
  EXPECT_NEAR(segments[0].rmsDb, -9.03, 0.1);
  EXPECT_EQ(segments[0].gaps, 1);
  // A window that is partly tone can still count as sounding, so an 8 ms hole may measure as 6 ms;
  // the tolerance admits both.
  EXPECT_NEAR(segments[0].longestGapMs, 6.0, 2.1);
  EXPECT_EQ(segments[1].gaps, 0);
  EXPECT_NEAR(segments[1].frequency, 440.0, 0.05);
  // Amplitude 0.1 has a mean square of 0.005, which is -23.01 dB.
  EXPECT_NEAR(segments[1].rmsDb, -23.01, 0.1);

  ToneExpectation expected;
  expected.seconds = 2.0;
  EXPECT_TRUE(ToneProblems(segments[0], expected).empty());
  EXPECT_EQ(ToneProblems(segments[1], expected).size(), 2u);  // frequency and level
  expected.seconds = 2.5;
  // 2.008 s is below the lower limit of 2.4 s, while frequency and level still match.
  EXPECT_EQ(ToneProblems(segments[0], expected).size(), 1u);  // too short
}
