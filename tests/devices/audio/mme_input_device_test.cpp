/*
 * Drives an MME input device through a fake wave driver and checks what reaches the engine's
 * planar float block. Opening queues four buffers; Record then fills and finishes the oldest one,
 * and ReadInput or SkipInput takes it and gives it back to the driver. The tests follow this ring
 * through the current buffer index and the driver's queue counts. No thread is involved here: each
 * step happens when the test calls it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "devices/audio/audio_status_report.h"
#include "devices/audio/mme_input_device.h"
#include "engine/streams/audio_block.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/planar_block.h"

using tarvik_test::FakeWaveDriver;

namespace {

struct InputFixture {
  // Without an accepts function the fake takes the first format offered. The block is prefilled
  // with -9, which no converted sample can equal, so a refused read can be shown to have written
  // nothing.
  explicit InputFixture(std::function<bool(const WaveFormat&)> accepts = nullptr)
      : read(3, 2, -9.0f), planar(read.samples), block(read.block) {
    driver.inputs = {FakeWaveDriver::Device{L"Mic", 2, false, std::move(accepts)}};
    device.availableInputs = 2;
    device.SetBufferSize(3);
  }
  bool OpenStereo() {
    return device.SelectChannels(ChannelMask::FirstChannels(2), ChannelMask{}) && device.Open(AudioCycle{44100.0});
  }
  // The device records interleaved bytes into its oldest queued buffer.
  void Record(const std::vector<std::uint8_t>& bytes) {
    // The bytes are copied before the buffer is marked done. With nothing queued the lambda is not
    // called at all, and a size mismatch leaves just the lambda, so the buffer still finishes with
    // its old contents.
    driver.FinishNext([&](WaveBuffer& b) {
      ASSERT_EQ(b.bytes, bytes.size());
      std::memcpy(b.data, bytes.data(), bytes.size());
    });
  }

  FakeWaveDriver driver;
  AudioStatusReport report;
  // Declared after the driver and the report it is built with, so it is also destroyed before
  // them.
  MmeInputDevice device{driver, 0, L"Mic [Input]", L"Mic", &report};
  tarvik_test::PlanarFloatBlock read;
  std::vector<float>& planar;
  AudioBlock& block;
};

std::vector<std::uint8_t> Int16Bytes(std::initializer_list<std::int16_t> values) {
  std::vector<std::uint8_t> bytes(values.size() * 2);
  std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

}  // namespace

TEST(MmeInputDevice, QueuesFourBuffersAndReadsOnlyFinishedOnes) {
  InputFixture f(&FakeWaveDriver::Only16BitPcm);
  ASSERT_TRUE(f.OpenStereo());
  EXPECT_EQ(f.device.inputFormat, kInt16);  // after three refused extensible formats
  EXPECT_EQ(f.driver.offered.size(), 4u);
  EXPECT_EQ(f.driver.QueuedNow(), 4u);
  ASSERT_TRUE(f.device.Start());
  EXPECT_FALSE(f.device.ReadInput(f.block));
  EXPECT_FALSE(f.device.SkipInput());
  EXPECT_EQ(f.device.CurrentBuffer(), 0);
  EXPECT_EQ(f.driver.QueuedNow(), 4u);  // still queued
  EXPECT_EQ(f.planar[0], -9.0f);

  // Interleaved L R L R L R, read into planar L L L R R R.
  f.Record(Int16Bytes({16384, -16384, 8192, -8192, 0, 32767}));
  ASSERT_TRUE(f.device.ReadInput(f.block));
  EXPECT_EQ(f.planar, (std::vector<float>{0.5f, 0.25f, 0.0f, -0.5f, -0.25f, 32767.0f / 32768.0f}));
  EXPECT_EQ(f.device.CurrentBuffer(), 1);
  EXPECT_EQ(f.driver.QueuedNow(), 4u);  // handed back

  for (int i = 0; i < 3; ++i) {
    f.Record(Int16Bytes({0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(f.device.SkipInput());
  }
  EXPECT_EQ(f.device.CurrentBuffer(), 0);  // 1, 2, 3, then round to 0
  // Four buffers queued by the open, plus one read and three skipped ones given back.
  EXPECT_EQ(f.driver.QueuedTotal(), 8);
  f.device.Close();
  EXPECT_EQ(f.driver.closes.load(), 1);
}

// Buffers that finished while nobody read (the input starts before the
// output) are given back unread: the input stays as late as it reports.
TEST(MmeInputDevice, ReadsTheNewestFinishedBufferAndRequeuesTheOlderOnes) {
  InputFixture f(&FakeWaveDriver::Only16BitPcm);
  ASSERT_TRUE(f.OpenStereo());
  ASSERT_TRUE(f.device.Start());
  for (std::int16_t v : {8192, 16384, -16384}) f.Record(Int16Bytes({v, v, v, v, v, v}));
  ASSERT_TRUE(f.device.ReadInput(f.block));
  // The value -16384 / 32768 is -0.5; the older 0.25 and 0.5 recordings are dropped.
  EXPECT_EQ(f.planar[0], -0.5f) << "the third buffer";
  EXPECT_EQ(f.device.CurrentBuffer(), 3);
  EXPECT_EQ(f.driver.QueuedNow(), 4u);
  EXPECT_FALSE(f.device.ReadInput(f.block)) << "nothing newer yet";
  // Buffer 3 had not finished yet and is now the oldest in the queue, so this recording lands
  // there and the index wraps from 3 to 0.
  f.Record(Int16Bytes({8192, 0, 8192, 0, 8192, 0}));
  ASSERT_TRUE(f.device.ReadInput(f.block));
  EXPECT_EQ(f.planar[0], 0.25f) << "one buffer finished: read in turn";
  EXPECT_EQ(f.device.CurrentBuffer(), 0);
}

TEST(MmeInputDevice, TwentyFourBitDeviceIsSizedAndReadAsThreeByteSamples) {
  InputFixture f(FakeWaveDriver::OnlyBits(24));
  ASSERT_TRUE(f.OpenStereo());
  EXPECT_EQ(f.device.inputFormat, kInt24);
  EXPECT_EQ(f.device.inputBits, 24);
  EXPECT_EQ(f.device.BufferBytes(), 3u * 2 * 3);
  // Little-endian triples, left then right: 0x400000 is 0.5 of full scale 0x800000, and 0xE00000
  // is negative in 24 bits, -0x200000, so -0.25.
  f.Record({0x00, 0x00, 0x40, 0x00, 0x00, 0xE0, 0x00, 0x00, 0x20, 0x00, 0x00, 0xC0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(f.device.ReadInput(f.block));
  EXPECT_EQ(f.planar, (std::vector<float>{0.5f, 0.25f, 0.0f, -0.25f, -0.5f, 0.0f}));
  f.device.Close();
}

TEST(MmeInputDevice, BufferSizeDoublesTheInputLatencyAlsoInTheReport) {
  InputFixture f;
  f.device.SetBufferSize(1000);
  EXPECT_EQ(f.device.bufferFrames, 1000);
  EXPECT_EQ(f.device.inputLatency, 2000);
  EXPECT_EQ(f.report.inputLatency.load(), 2000);
}

TEST(MmeInputDevice, FailedQueueingClosesTheDeviceAgain) {
  InputFixture f;
  f.driver.failQueue = true;
  EXPECT_FALSE(f.OpenStereo());
  EXPECT_FALSE(f.device.open);
  // The wave device had already been opened when queueing failed, so the failed open has to close
  // it again.
  EXPECT_EQ(f.driver.closes.load(), 1);
  EXPECT_TRUE(f.device.SelectChannels(ChannelMask::FirstChannels(1), ChannelMask{}));
}
