/*
 * Measures a constant block with a real LevelMeter and checks that ReadChannel turns the channel's
 * state into peak, overload and RMS. A null meter or a channel out of range returns false.
 */
#include "engine/meters/meter_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/kernels/kernel_tables.h"
#include "engine/meters/level_meter.h"
#include "engine/streams/audio_block.h"

namespace {

// One float channel of `frames` samples of `value` over owned memory.
struct ConstantBlock {
  std::vector<float> samples;
  AudioBlock block{};
  ConstantBlock(std::int32_t frames, float value) : samples(std::size_t(frames), value) {
    block.frames = frames;
    block.data = reinterpret_cast<std::uint8_t*>(samples.data());
    block.channels = 1;
    block.silent = 0;
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.channelStride = 4 * std::uint32_t(frames);
  }
};

TEST(MeterReader, ReadsPeakOverloadAndRmsOfRealMeters) {
  SetRmsWindowLength(100);
  LevelMeter meter(kMeterPeakAndRms);
  meter.Configure(1, 44100, 1600);
  ConstantBlock hot(1600, 1.5f);  // 16 full windows above full scale: a clip
  // Each of the 16 windows holds 1.5 × 1.5 = 2.25, so the RMS is the root of that, 1.5.
  meter.Measure(hot.block);
  ChannelMeterReading reading;
  ASSERT_TRUE(MeterReader::ReadChannel(&meter, 0, reading));
  EXPECT_FLOAT_EQ(reading.peak, meter.Channel(0).peak);
  // Overload is the share of the clip hold still left, from 1 at a fresh clip down to 0.
  EXPECT_FLOAT_EQ(reading.overload, float(meter.Channel(0).clipCountdown) / float(meter.ClipHoldBlocks()));
  EXPECT_GT(reading.overload, 0.0f);
  EXPECT_NEAR(reading.rms, 1.5f, 1e-5f);
  // The overload hold runs out block by block.
  for (int i = 0; i < meter.ClipHoldBlocks() + 1; ++i) meter.Decay();
  ASSERT_TRUE(MeterReader::ReadChannel(&meter, 0, reading));
  EXPECT_EQ(reading.overload, 0.0f);
  SetRmsWindowLength(2756);
}

TEST(MeterReader, NoMeterOrAChannelBeyondItsCountReadsNothing) {
  LevelMeter meter;
  meter.Configure(2, 44100, 256);
  ChannelMeterReading reading;
  // A stale value, to show that a failed read clears the reading.
  reading.peak = 7.0f;
  EXPECT_FALSE(MeterReader::ReadChannel(nullptr, 0, reading));
  EXPECT_EQ(reading.peak, 0.0f);
  EXPECT_FALSE(MeterReader::ReadChannel(&meter, 2, reading));
  EXPECT_FALSE(MeterReader::ReadChannel(&meter, -1, reading));
  EXPECT_TRUE(MeterReader::ReadChannel(&meter, 1, reading));
}

}  // namespace
