/*
 * Feeds hand-made planar blocks to a level meter and checks its peaks, clip hold, decay, silence
 * marking and RMS windows. Configure fixes channels and timing and clears the levels, Measure
 * takes in a block, and Decay stands for one block without signal. The RMS window length is shared
 * by all meters, so the tests that change it set it to 2756 again at their end.
 */
#include "engine/meters/level_meter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "engine/kernels/kernel_tables.h"
#include "engine/meters/meter_kernels.h"
#include "engine/streams/audio_block.h"

namespace {

// A planar block of one format over owned memory.
struct TestBlock {
  // Starts zeroed, so samples not set are silence. block.data points into it, so a copy of a
  // TestBlock would still refer to the first one's memory.
  std::vector<std::uint8_t> memory;
  AudioBlock block;

  TestBlock(std::int32_t format, std::int32_t channels, std::int32_t frames)
      : memory(std::size_t(BytesPerSample(format) * channels * frames)) {
    block.position = 0;
    block.frames = frames;
    block.data = memory.data();
    block.silent = 0;
    block.channels = channels;
    block.format = format;
    block.bytesPerSample = static_cast<std::uint32_t>(BytesPerSample(format));
    // Channels lie one after another: 256 frames of 16 bits give 512 bytes from one channel to the
    // next.
    block.channelStride = block.bytesPerSample * static_cast<std::uint32_t>(frames);
  }
  template <class T>
  void Set(std::int32_t channel, std::int32_t frame, T value) {
    std::memcpy(block.Channel(channel) + std::size_t(frame) * sizeof(T), &value, sizeof value);
  }
};

TEST(LevelMeter, TimingFromRateAndBlockSize) {
  struct Case {
    std::int32_t rate, block, hold, clip;
    float decay;
  };
  // The values fit holds of 50 ms and 3 s in whole blocks, rounded down, and a decay of 5 × block
  // / rate: 44100 × 3 / 256 = 516.8 gives 516, and 5 × 256 / 44100 = 0.029025.
  const Case cases[] = {{44100, 256, 8, 516, 0.029025f}, {48000, 512, 4, 281, 0.053333f}, {96000, 64, 75, 4500, 0.003333f}};
  for (const Case& c : cases) {
    LevelMeter meter;
    meter.Configure(2, c.rate, c.block);
    EXPECT_EQ(meter.HoldBlocks(), c.hold) << c.rate;
    EXPECT_EQ(meter.ClipHoldBlocks(), c.clip) << c.rate;
    EXPECT_NEAR(meter.DecayPerBlock(), c.decay, 1e-5f) << c.rate;
    EXPECT_TRUE(meter.IsIdle());
  }
}

TEST(LevelMeter, PeaksByFormatAndClip) {
  LevelMeter meter;
  meter.Configure(1, 44100, 256);
  TestBlock full(kInt16, 1, 256);
  full.Set<std::int16_t>(0, 3, -32768);
  full.Set<std::int16_t>(0, 4, 1000);
  meter.Measure(full.block);
  EXPECT_FLOAT_EQ(meter.Channel(0).peak, 1.0f);
  // Exactly full scale does not count as a clip, while the 1.5 below does.
  EXPECT_EQ(meter.Channel(0).clipCountdown, 0);

  meter.Configure(1, 44100, 256);
  TestBlock hot(kFloat32, 1, 256);
  hot.Set<float>(0, 7, -1.5f);
  meter.Measure(hot.block);
  EXPECT_FLOAT_EQ(meter.Channel(0).peak, 1.5f);
  EXPECT_FLOAT_EQ(meter.Channel(0).maximum, 1.5f);
  EXPECT_EQ(meter.Channel(0).clipCountdown, 516);

  // Configuring again clears the held 1.5, which would otherwise hide the smaller 0.5.
  meter.Configure(1, 44100, 256);
  TestBlock wide(kInt32, 1, 256);
  wide.Set<std::int32_t>(0, 0, 1 << 30);
  meter.Measure(wide.block);
  EXPECT_FLOAT_EQ(meter.Channel(0).peak, 0.5f);

  meter.Configure(1, 44100, 256);
  // 24-bit samples are not metered: the non-zero byte leaves the peak at 0.
  TestBlock unmetered(kInt24, 1, 256);
  unmetered.memory[0] = 0x7f;
  meter.Measure(unmetered.block);
  EXPECT_EQ(meter.Channel(0).peak, 0.0f);
}

TEST(LevelMeter, HoldsThenDecaysAndSnapsToZero) {
  LevelMeter meter;
  meter.Configure(1, 44100, 256);
  TestBlock block(kFloat32, 1, 256);
  block.Set<float>(0, 0, 0.5f);
  meter.Measure(block.block);
  for (int i = 0; i < meter.HoldBlocks(); ++i) {
    meter.Decay();
    EXPECT_FLOAT_EQ(meter.Channel(0).peak, 0.5f) << i;
  }
  meter.Decay();
  EXPECT_FLOAT_EQ(meter.Channel(0).peak, 0.5f * (1.0f - meter.DecayPerBlock()));
  int blocks = 0;
  while (!meter.IsIdle() && blocks < 10000) {
    meter.Decay();
    ++blocks;
  }
  EXPECT_TRUE(meter.IsIdle());
  EXPECT_EQ(meter.Channel(0).peak, 0.0f);
  EXPECT_FLOAT_EQ(meter.Channel(0).maximum, 0.5f);
  // Each block multiplies the peak by about 0.970975, so reaching 1e-7 from 0.5 takes about 523
  // blocks.
  EXPECT_GT(blocks, 400);  // e^-5t from 0.5 down to 1e-7 takes about 3 s
}

TEST(LevelMeter, AllZeroBlockIsMarkedSilentOnlyWhenEveryChannelIsMetered) {
  for (std::int32_t format : {kFloat32, kFloat64, kInt16, kInt32}) {
    LevelMeter meter;
    meter.Configure(2, 44100, 256);
    TestBlock zeros(format, 2, 256);
    meter.Measure(zeros.block);
    EXPECT_EQ(zeros.block.silent, 1) << format;

    // The meter has two channels and does not measure the third, so it may not call the block
    // silent.
    TestBlock wider(format, 3, 256);
    meter.Measure(wider.block);
    EXPECT_EQ(wider.block.silent, 0) << format;
  }
  LevelMeter meter;
  meter.Configure(1, 44100, 256);
  TestBlock signal(kFloat32, 1, 256);
  signal.Set<float>(0, 255, 1e-3f);
  meter.Measure(signal.block);
  EXPECT_EQ(signal.block.silent, 0);
}

TEST(LevelMeter, ScalarAndVectorPeaksAgreeAndBlockSizeChoosesTheKernel) {
  LevelMeter meter;
  meter.Configure(1, 44100, 250);
  EXPECT_FALSE(FloatPeakKernelIsVector());
  TestBlock odd(kFloat32, 1, 250);
  odd.Set<float>(0, 249, -0.75f);
  meter.Measure(odd.block);
  EXPECT_FLOAT_EQ(meter.Channel(0).peak, 0.75f);

  meter.Configure(1, 44100, 256);
  // Processors without vector kernels keep the scalar one, hence the comparison.
  EXPECT_EQ(FloatPeakKernelIsVector(), ProcessorHasVectorKernels());
  TestBlock even(kFloat32, 1, 256);
  even.Set<float>(0, 254, -0.625f);
  meter.Measure(even.block);
  EXPECT_FLOAT_EQ(meter.Channel(0).peak, 0.625f);

  // A NaN sample leaves the block peak to the other samples, in the vector
  // loop as in the scalar one, wherever it falls after the peak.
  for (std::int32_t at : {4, 17, 250}) {
    LevelMeter fresh;
    fresh.Configure(1, 44100, 256);
    TestBlock block(kFloat32, 1, 256);
    block.Set<float>(0, 0, 0.875f);
    block.Set<float>(0, at, std::numeric_limits<float>::quiet_NaN());
    // Were the NaN taken as the peak, this sample, in the same lane of a four-float vector, could
    // replace it and the result would drop to 0.125.
    block.Set<float>(0, at + 4, 0.125f);
    fresh.Measure(block.block);
    EXPECT_FLOAT_EQ(fresh.Channel(0).peak, 0.875f) << "NaN at " << at;
  }
}

TEST(LevelMeter, RmsWindowsHoldMeanSquares) {
  SetRmsWindowLength(100);
  LevelMeter meter;
  meter.Configure(1, 44100, 250);
  meter.SetMode(kMeterPeakAndRms);
  TestBlock block(kFloat32, 1, 250);
  for (int j = 0; j < 250; ++j) block.Set<float>(0, j, 0.5f);
  // 250 samples fill two windows of 100 and half a third; 0.5 squared is 0.25, and the half gives
  // 0.5 × 0.25 + 0.5 × 0 = 0.125.
  meter.Measure(block.block);
  const LevelMeterChannel& c = meter.Channel(0);
  EXPECT_FLOAT_EQ(c.rmsWindows[0], 0.25f);
  EXPECT_FLOAT_EQ(c.rmsWindows[1], 0.25f);
  // Half a window so far: half the new mean square, half the replaced slot.
  EXPECT_FLOAT_EQ(c.rmsWindows[2], 0.125f);
  meter.Decay();  // 250 silent samples: the partial window closes at 0.125
  EXPECT_FLOAT_EQ(c.rmsWindows[2], 0.125f);
  EXPECT_FLOAT_EQ(c.rmsWindows[3], 0.0f);
  SetRmsWindowLength(2756);
}

TEST(LevelMeter, EveryChannelOfAWideMeterFillsTheSameWindows) {
  // Each channel starts the block from the same window cursor, so a
  // constant signal fills all 16 windows of every channel, through blocks
  // of signal and blocks of silence alike.
  SetRmsWindowLength(64);
  for (const std::int32_t channels : {2, 3, 6}) {
    LevelMeter meter(kMeterPeakAndRms);
    meter.Configure(channels, 44100, 256);
    TestBlock block(kFloat32, channels, 256);
    for (std::int32_t c = 0; c < channels; ++c)
      for (int j = 0; j < 256; ++j) block.Set<float>(c, j, 0.5f);
    // A block fills 256 / 64 = 4 windows, so four blocks go round all 16. If the cursor moved on
    // per channel, two channels would step 8 windows a block, and channel 0 would fill only
    // windows 0 to 3 and 8 to 11.
    for (int b = 0; b < 8; ++b) meter.Measure(block.block);
    for (std::int32_t c = 0; c < channels; ++c)
      for (const float window : meter.Channel(c).rmsWindows) EXPECT_FLOAT_EQ(window, 0.25f) << channels << " " << c;
    for (int b = 0; b < 4; ++b) meter.Decay();  // 16 windows of silence
    for (std::int32_t c = 0; c < channels; ++c)
      for (const float window : meter.Channel(c).rmsWindows) EXPECT_EQ(window, 0.0f) << channels << " " << c;
  }
  SetRmsWindowLength(2756);
}

}  // namespace
