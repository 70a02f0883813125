#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "devices/audio/asio/asio_sample_types.h"
#include "tests/devices/asio/asio_fixture.h"
#include "tests/devices/asio/driver/test_driver_samples.h"
#include "tests/devices/audio/channel_mask_of.h"

using tarvik_test::AsioFixture;
using tarvik_test::FormatBlock;
using tarvik_test::LoopbackCycle;
using tarvik_test::Mask;

namespace {

// The driver's captured output sample of a channel at a frame.
double CapturedSample(const AsioFixture& f, std::int32_t channel, std::int32_t type, std::int64_t frame) {
  const std::uint8_t* bytes = f.Control().capturedOutput(channel);
  return DecodeTestDriverSample(type, bytes + std::size_t(frame) * std::size_t(TestDriverSampleBytes(type)));
}

}  // namespace

TEST(AsioSampleTypes, TheTableGivesFormatBitsAndSizeOfEveryType) {
  struct Row {
    std::int32_t type, format, bits, bytes;
  };
  const Row rows[] = {
      {0, kInt16, 16, 2},    {1, kInt32, 24, 3},    {2, kInt32, 32, 4},    {3, kFloat32, -32, 4},
      {4, kFloat64, -64, 8}, {8, kInt16, 16, 4},    {9, kInt32, 18, 4},    {10, kInt32, 20, 4},
      {11, kInt32, 24, 4},   {16, kInt16, 16, 2},   {17, kInt32, 24, 3},   {18, kInt32, 32, 4},
      {19, kFloat32, -32, 4}, {20, kFloat64, -64, 8}, {24, kInt16, 16, 4}, {25, kInt32, 18, 4},
      {26, kInt32, 20, 4},   {27, kInt32, 24, 4},   {5, kInt16, 0, 0},     {-1, kInt16, 0, 0},
      {12, kInt16, 0, 0},    {28, kInt16, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(AsioSampleFormatOf(r.type), r.format);
    EXPECT_EQ(AsioSampleBitsOf(r.type), r.bits);
    EXPECT_EQ(AsioSampleBytesOf(r.type), r.bytes);
    EXPECT_EQ(AsioSampleLayoutOf(r.type) != nullptr, r.bytes != 0);
    if (r.bytes != 0) {
      EXPECT_EQ(TestDriverSampleBytes(r.type), r.bytes);
    }
  }
}

// Every listed type, read into blocks of float32 and of the format the
// device reports for it (the engine's format with such an input) and
// written back: the engine sees the driver's input signal exactly, and the
// driver gets it back exactly, through the engine's conversion kernels.
TEST(AsioSampleTypes, EveryTypeIsReadAndWrittenExactlyThroughTheKernels) {
  const std::int32_t types[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 16, 17, 18, 19, 20, 24, 25, 26, 27};
  constexpr std::int32_t kCycles = 6;
  for (const std::int32_t type : types) {
    for (const std::int32_t blockFormat : {std::int32_t(kFloat32), AsioSampleFormatOf(type)}) {
      SCOPED_TRACE("type " + std::to_string(type) + ", block format " + std::to_string(blockFormat));
      AsioFixture f;
      ASSERT_TRUE(f.driver.Ready());
      TestAsioDriverSettings s;
      s.inputs = s.outputs = 3;
      for (std::int32_t c = 0; c < 3; ++c) s.inputTypes[c] = s.outputTypes[c] = type;
      // Channel 1 carries a type the program does not handle: never read
      // nor written.
      s.inputTypes[1] = s.outputTypes[1] = 5;
      s.realTime = false;
      s.stopAfterBuffers = kCycles;
      f.driver.Configure(s);
      auto device = f.Device();
      ASSERT_TRUE(device->SelectChannels(Mask({0, 1, 2}), Mask({0, 1, 2})));
      LoopbackCycle loop(*device, device->bufferFrames, 3, blockFormat, kCycles);
      ASSERT_TRUE(device->Open(loop.Cycle(48000.0)));
      EXPECT_EQ(device->inputFormat, AsioSampleFormatOf(type));
      EXPECT_EQ(device->outputBits, AsioSampleBitsOf(type));
      ASSERT_TRUE(device->Start());
      ASSERT_TRUE(f.WaitForBuffers(kCycles));
      device->Close();
      const std::int32_t frames = device->bufferFrames;
      ASSERT_EQ(f.Control().capturedFrames(), kCycles * frames);
      for (std::int32_t k = 0; k < kCycles; ++k)
        for (std::int32_t i = 0; i < frames; ++i) {
          const std::int64_t frame = std::int64_t(k) * frames + i;
          for (const std::int32_t c : {0, 2}) {
            ASSERT_EQ(loop.Read(k, c, i), TestDriverInputSample(frame, c)) << "read, cycle " << k << " frame " << i;
            ASSERT_EQ(CapturedSample(f, c, type, frame), TestDriverInputSample(frame, c))
                << "written, cycle " << k << " frame " << i;
          }
          ASSERT_EQ(CapturedSample(f, 1, 5, frame), 0.0);
        }
      // The unhandled channel's block samples were left as they were.
      std::vector<std::uint8_t> marked(std::size_t(BytesPerSample(blockFormat)), 0x11);
      EXPECT_EQ(std::memcmp(loop.block.block.Channel(1), marked.data(), marked.size()), 0);
    }
  }
}

TEST(AsioStreaming, ATonePlayedByTheCycleReachesTheDriversOutputSampleForSample) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.inputs = 0;
  s.outputs = 2;
  s.outputTypes[0] = s.outputTypes[1] = kAsioFloat32Lsb;
  s.preferredBuffer = 256;
  s.stopAfterBuffers = 24;  // at the block period
  f.driver.Configure(s);
  auto device = f.Device();
  ASSERT_TRUE(device->SelectChannels(ChannelMask{}, Mask({0, 1})));

  struct Tone {
    AsioDevice* device;
    FormatBlock block{256, 2, kFloat32};
    static double At(std::int64_t frame, std::int32_t channel) {
      return 0.5 * std::sin(2.0 * 3.141592653589793 * (440.0 + 110.0 * channel) * double(frame) / 48000.0);
    }
    static void Run(void* user, std::int32_t frames) noexcept {
      auto* t = static_cast<Tone*>(user);
      const std::int64_t start = t->device->position;
      for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t i = 0; i < frames; ++i) t->block.SetSample(c, i, At(start + i, c));
      t->device->WriteOutput(t->block.block);
    }
  } tone{device.get()};
  ASSERT_TRUE(device->Open(tarvik_test::CycleOf(tone, 48000.0)));
  ASSERT_TRUE(device->Start());
  ASSERT_TRUE(f.WaitForBuffers(24));
  device->Close();
  EXPECT_EQ(device->position, 24 * 256);
  EXPECT_EQ(f.Control().outputReadyCalls(), 1 + 24);  // once at selection, then after every buffer
  // The driver plays each half right after the switch that filled it: the
  // tone appears at its own frames, with no offset.
  ASSERT_EQ(f.Control().capturedFrames(), 24 * 256);
  for (std::int64_t frame = 0; frame < 24 * 256; ++frame)
    for (std::int32_t c = 0; c < 2; ++c)
      ASSERT_EQ(CapturedSample(f, c, kAsioFloat32Lsb, frame), double(float(Tone::At(frame, c)))) << frame;
  EXPECT_EQ(f.report.counters.samplePositionGaps.load(), 0);
}

TEST(AsioStreaming, SilentBlocksAndShortBlocksLeaveSilenceInTheDriversBuffers) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.inputs = 0;
  s.outputs = 2;
  s.outputTypes[0] = kAsioInt16Msb;
  s.outputTypes[1] = kAsioInt32Lsb24;
  s.realTime = false;
  s.stopAfterBuffers = 2;
  f.driver.Configure(s);
  auto device = f.Device();
  ASSERT_TRUE(device->SelectChannels(ChannelMask{}, Mask({0, 1})));
  // Cycle 0: a silent block whose data holds a signal; cycle 1: a block of
  // half a buffer.
  struct Blocks {
    AsioDevice* device;
    FormatBlock block{64, 2, kFloat32};
    int cycle = 0;
    static void Run(void* user, std::int32_t) noexcept {
      auto* b = static_cast<Blocks*>(user);
      for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t i = 0; i < 64; ++i) b->block.SetSample(c, i, 0.25);
      b->block.block.silent = b->cycle == 0 ? 1 : 0;
      b->block.block.frames = b->cycle == 0 ? 64 : 32;
      b->device->WriteOutput(b->block.block);
      ++b->cycle;
    }
  } blocks{device.get()};
  ASSERT_TRUE(device->Open(tarvik_test::CycleOf(blocks, 48000.0)));
  ASSERT_TRUE(device->Start());
  ASSERT_TRUE(f.WaitForBuffers(2));
  device->Close();
  for (std::int32_t c = 0; c < 2; ++c) {
    const std::int32_t type = c == 0 ? kAsioInt16Msb : kAsioInt32Lsb24;
    for (std::int32_t i = 0; i < 128; ++i)
      ASSERT_EQ(CapturedSample(f, c, type, i), i >= 64 && i < 96 ? 0.25 : 0.0) << c << " " << i;
  }
}

// Position jumps and repeated halves, with and without the driver's time
// record: the gap is recorded, the device follows the driver's position and
// the cycle sees the skipped buffer.
TEST(AsioStreaming, AStalledDriverLeavesAGapAndASkippedBuffer) {
  struct Case {
    bool timeInfo;
    std::int32_t stalled;  // buffers
  };
  for (const Case c : {Case{true, 1}, Case{false, 1}, Case{true, 8}, Case{false, 8}}) {
    SCOPED_TRACE(std::string(c.timeInfo ? "time record" : "sample position") + ", stalled " +
                 std::to_string(c.stalled));
    AsioFixture f;
    ASSERT_TRUE(f.driver.Ready());
    TestAsioDriverSettings s;
    s.useTimeInfo = c.timeInfo;
    s.realTime = false;
    s.stopAfterBuffers = 6;
    s.stallAt = 3;
    s.stallBuffers = c.stalled;
    f.driver.Configure(s);
    auto device = f.Device();
    ASSERT_TRUE(device->SelectChannels(Mask({0}), Mask({0})));
    LoopbackCycle loop(*device, 64, 1, kFloat32, 6);
    ASSERT_TRUE(device->Open(loop.Cycle(48000.0)));
    ASSERT_TRUE(device->Start());
    ASSERT_TRUE(f.WaitForBuffers(6));
    device->Close();
    ASSERT_EQ(loop.cycles.load(), 6);
    for (std::int32_t k = 0; k < 6; ++k) EXPECT_EQ(loop.skipped[std::size_t(k)], k == 3) << k;
    const AudioStatusCounters& counters = f.report.counters;
    EXPECT_EQ(counters.samplePositionGaps.load(), 1);
    EXPECT_EQ(counters.smallestGap.load(), 64 * c.stalled);
    EXPECT_EQ(counters.largestGap.load(), 64 * c.stalled);
    EXPECT_EQ(device->position, (6 + c.stalled) * 64);
    // The cycle after the stall read the driver's input at the new position.
    EXPECT_EQ(loop.Read(3, 0, 0), TestDriverInputSample((3 + c.stalled) * 64, 0));
    EXPECT_GT(device->bufferTime, 0);
    EXPECT_EQ(device->sampleRate, 48000.0);
  }
}

namespace {

// A device of the test driver, open on one channel each way without a
// cycle, for tests that call the driver's callbacks themselves; null (a
// failure reported) when it does not open.
std::unique_ptr<AsioDevice> OpenForCallbacks(AsioFixture& f) {
  if (!f.driver.Ready()) {
    ADD_FAILURE() << "the test driver is not ready";
    return nullptr;
  }
  TestAsioDriverSettings s;
  s.stopAfterBuffers = 0;
  f.driver.Configure(s);
  auto device = f.Device();
  const bool open = device->SelectChannels(Mask({0}), Mask({0})) && device->Open(AudioCycle{});
  EXPECT_TRUE(open);
  return open ? std::move(device) : nullptr;
}

}  // namespace

TEST(AsioStreaming, GapStatisticsWidenFromTheFirstGap) {
  AsioFixture f;
  auto device = OpenForCallbacks(f);
  ASSERT_NE(device, nullptr);
  AsioTime time;
  time.timeInfo.flags = kAsioSamplePositionValid;
  // Gaps of 512, then 128 (smaller), then 1024 (larger), then 300 (between).
  std::int64_t at = 0;
  std::int32_t half = 0;
  for (const std::int64_t gap : {512, 0, 128, 0, 1024, 300}) {
    at += gap;
    time.timeInfo.samplePosition = AsioWide::Of(at);
    AsioDevice::OnBufferSwitchTimeInfo(&time, half, 1);
    half ^= 1;
    at += 64;
  }
  const AudioStatusCounters& counters = f.report.counters;
  EXPECT_EQ(counters.samplePositionGaps.load(), 4);
  EXPECT_EQ(counters.smallestGap.load(), 128);
  EXPECT_EQ(counters.largestGap.load(), 1024);
  EXPECT_EQ(device->position, at);
  EXPECT_TRUE(device->bufferSkipped);
  // The same half twice is a skipped buffer, too.
  device->bufferSkipped = false;
  time.timeInfo.samplePosition = AsioWide::Of(at);
  AsioDevice::OnBufferSwitchTimeInfo(&time, half ^ 1, 1);
  EXPECT_TRUE(device->bufferSkipped);
  EXPECT_EQ(counters.samplePositionGaps.load(), 4);
  // A half the driver cannot have is ignored.
  EXPECT_EQ(AsioDevice::OnBufferSwitchTimeInfo(&time, 2, 1), nullptr);
  EXPECT_EQ(device->BufferIndex(), half ^ 1);
}

// A buffer the driver gives no system time for is stamped from the 64-bit
// millisecond clock, also past the 32-bit clock's wrap after 49.7 days;
// one with the driver's time keeps that.
namespace {
std::int64_t PastTheWrapMs() noexcept { return (std::int64_t(1) << 32) + 1234; }
}  // namespace

TEST(AsioStreaming, BuffersWithoutTheDriversTimeAreStampedFromTheSixtyFourBitClock) {
  AsioFixture f;
  auto device = OpenForCallbacks(f);
  ASSERT_NE(device, nullptr);
  device->SetMillisecondSource(&PastTheWrapMs);
  AsioTime time;
  time.timeInfo.flags = 0;
  AsioDevice::OnBufferSwitchTimeInfo(&time, 0, 1);
  EXPECT_EQ(device->bufferTime, PastTheWrapMs() * 1000000);
  time.timeInfo.flags = kAsioSystemTimeValid;
  time.timeInfo.systemTime = AsioWide::Of(std::int64_t(5) << 40);
  AsioDevice::OnBufferSwitchTimeInfo(&time, 1, 1);
  EXPECT_EQ(device->bufferTime, std::int64_t(5) << 40);
}
