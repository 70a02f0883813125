#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/metronome/built_in_click.h"

namespace {

// A 30 ms decaying 1 kHz tone at 44,100 Hz as little-endian bytes.
std::vector<std::uint8_t> BuiltInClickFixtureBytes() {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 1323; ++i) {
    const double v = 20000.0 * std::exp(-i / 300.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0);
    const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v)));
    bytes.push_back(static_cast<std::uint8_t>(s & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(s >> 8));
  }
  return bytes;
}

TEST(BuiltInClick, AtItsOwnRateTheSamplesAreUsedAsTheyAre) {
  const std::vector<std::uint8_t> bytes = BuiltInClickFixtureBytes();
  const SharedClickSamples click = BuiltInClickAtRate(bytes, 44100);
  ASSERT_NE(click, nullptr);
  ASSERT_EQ(click->size(), bytes.size() / 2);
  for (std::size_t i = 0; i < click->size(); ++i) {
    ASSERT_EQ(static_cast<std::uint16_t>((*click)[i]), bytes[2 * i] | bytes[2 * i + 1] << 8) << i;
  }
  EXPECT_EQ(BuiltInClickAtRate({}, 44100), nullptr);
  EXPECT_EQ(BuiltInClickAtRate({0x12}, 48000), nullptr);
}

TEST(BuiltInClick, AtAnotherRateItIsResampledToTheRoundedUpLength) {
  const std::vector<std::uint8_t> bytes = BuiltInClickFixtureBytes();
  const std::size_t n = bytes.size() / 2;
  for (std::int32_t rate : {48000, 96000, 22050, 8000}) {
    SCOPED_TRACE(rate);
    const SharedClickSamples click = BuiltInClickAtRate(bytes, rate);
    ASSERT_NE(click, nullptr);
    const auto expected = (n * std::size_t(rate) + 44099) / 44100;
    ASSERT_EQ(click->size(), expected);
    // Still the tone: its energy is kept within a few percent (the ratio
    // of rates scales the sample count, not the level), and the tone's
    // start is not lost to the converter's delay.
    double sourceEnergy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double s = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
      sourceEnergy += s * s;
    }
    double energy = 0.0;
    for (std::int16_t s : *click) energy += double(s) * s;
    EXPECT_NEAR(energy / (sourceEnergy * rate / 44100.0), 1.0, 0.05);
    std::int32_t peakAt = 0;
    for (std::size_t i = 0; i < click->size(); ++i) {
      if (std::abs((*click)[i]) > std::abs((*click)[std::size_t(peakAt)])) peakAt = static_cast<std::int32_t>(i);
    }
    EXPECT_LT(peakAt, rate / 200);  // within the first 5 ms, as in the source
  }
}

}  // namespace
