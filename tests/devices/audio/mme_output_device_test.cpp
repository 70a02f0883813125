/*
 * Runs an MME output device against a fake wave driver, with a real streaming thread between them.
 * FinishNext plays the oldest of two queued buffers and signals the event; the thread wakes, runs
 * the fixture's cycle and queues a buffer again. Since that happens on another thread, the tests
 * wait for the queue to return to two before finishing the next buffer. Other tests cover failed
 * opens, sample formats, channel choice and latencies, mostly without starting the stream.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

#include "devices/audio/audio_status_report.h"
#include "devices/audio/mme_output_device.h"
#include "engine/streams/audio_block.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/planar_block.h"
#include "tests/support/wait_until.h"

using tarvik_test::FakeWaveDriver;
using tarvik_test::WaitUntil;

namespace {

// An output device on a fake driver whose cycle writes a constant float
// block and counts itself; `during` runs inside the cycle.
struct OutputFixture {
  explicit OutputFixture(std::int32_t channels = 2, std::int32_t frames = 64)
      : frames(frames), planar(frames, channels, 0.5f), samples(planar.samples), block(planar.block) {
    FakeWaveDriver::Device d;
    d.name = L"Out";
    d.channels = channels;
    driver.outputs = {d};
    device.availableOutputs = channels;
    device.SetBufferSize(frames);
  }

  AudioCycle Cycle() {
    AudioCycle c;
    c.sampleRate = 48000.0;
    c.user = this;
    // After Start this runs on the streaming thread, which is why the counters are atomic and why
    // `during` and the samples are set before Start. It is noexcept, so an exception thrown in
    // `during` would end the process.
    c.process = [](void* user, std::int32_t) noexcept {
      auto* self = static_cast<OutputFixture*>(user);
      if (self->device.bufferSkipped) {
        self->skipsSeen++;
        // Clearing the flag here makes each marked skip count once, in the first cycle that sees
        // it.
        self->device.bufferSkipped = false;
      }
      self->device.WriteOutput(self->block);
      // Counted after the write, so a test that sees the new count knows the block has been handed
      // to the device.
      const int n = ++self->cycles;
      if (self->during) self->during(n);
    };
    return c;
  }

  bool OpenStereo() {
    return device.SelectChannels(ChannelMask{}, ChannelMask::FirstChannels(2)) && device.Open(Cycle());
  }

  static bool Silent(const std::vector<std::uint8_t>& bytes) {
    for (auto b : bytes)
      if (b != 0) return false;
    // FinishNext returns no bytes when nothing was queued; that must not pass as silence.
    return !bytes.empty();
  }

  std::int32_t frames;
  FakeWaveDriver driver;
  AudioStatusReport report;
  MmeOutputDevice device{driver, 0, L"Out [Output]", L"Out", &report};
  tarvik_test::PlanarFloatBlock planar;
  std::vector<float>& samples;
  AudioBlock& block;
  std::atomic<int> cycles{0};
  std::atomic<int> skipsSeen{0};
  std::function<void(int)> during;
};

}  // namespace

TEST(MmeOutputDevice, PlaysTwoSilentBuffersThenWhatTheCycleWrites) {
  OutputFixture f;
  ASSERT_TRUE(f.OpenStereo());
  EXPECT_TRUE(f.device.open);
  EXPECT_EQ(f.driver.QueuedNow(), 2u);
  ASSERT_TRUE(f.device.Start());
  EXPECT_TRUE(OutputFixture::Silent(f.driver.FinishNext()));
  // FinishNext removes its buffer from the queue before returning, so a count of 2 afterwards
  // means the streaming thread has refilled it.
  ASSERT_TRUE(WaitUntil([&] { return f.driver.QueuedNow() == 2; }));
  EXPECT_TRUE(OutputFixture::Silent(f.driver.FinishNext()));
  // Two finished buffers have led to one cycle: the first one is refilled without running it.
  ASSERT_TRUE(WaitUntil([&] { return f.cycles.load() == 1 && f.driver.QueuedNow() == 2; }));
  std::vector<std::uint8_t> played;
  // Stops at the first buffer with sound. If four more were all silent, the sample check below
  // would fail on 0.
  for (int i = 0; i < 4 && OutputFixture::Silent(played = f.driver.FinishNext()); ++i) {
    ASSERT_TRUE(WaitUntil([&] { return f.driver.QueuedNow() == 2; }));
  }
  // The device took 32-bit samples: 0.5 of full scale.
  ASSERT_EQ(played.size(), std::size_t(f.frames) * 2 * 4);  // int32 buffers
  std::int32_t first = 0;
  std::memcpy(&first, played.data(), 4);
  // Half of the 32-bit full scale: 0.5 * 2^31.
  EXPECT_EQ(first, 0x40000000);
  EXPECT_EQ(f.device.outputFormat, kInt32);
  EXPECT_EQ(f.device.outputBits, 32);
  EXPECT_EQ(f.device.LateBuffers(), 0);
  f.device.Close();  // the streaming thread has ended: its position can be read
  EXPECT_GT(f.device.position, 0);
  EXPECT_FALSE(f.device.open);
  EXPECT_EQ(f.driver.closes.load(), 1);
}

TEST(MmeOutputDevice, ADeviceThatRanDryIsMarkedAndTheCycleSeesIt) {
  OutputFixture f;
  // While the third cycle runs, the device finishes the other buffer too:
  // it was played before the cycle could hand it over.
  f.during = [&](int n) {
    // This finish comes from inside the cycle, so the queue is empty before the thread can hand
    // over its buffer, and its signal wakes the thread once more.
    if (n == 3) f.driver.FinishNext();
  };
  ASSERT_TRUE(f.OpenStereo());
  ASSERT_TRUE(f.device.Start());
  for (int i = 0; i < 4; ++i) {
    f.driver.FinishNext();
    ASSERT_TRUE(WaitUntil([&] { return f.driver.QueuedNow() == 2; }));
  }
  // Five buffers finish in all, four in the loop and one inside the third cycle. The first runs no
  // cycle, so the count reaches 4, and the fourth cycle is the one that sees the mark.
  ASSERT_TRUE(WaitUntil([&] { return f.cycles.load() >= 4; }));
  EXPECT_EQ(f.device.LateBuffers(), 1);
  EXPECT_EQ(f.skipsSeen.load(), 1);
  EXPECT_EQ(f.driver.QueuedNow(), 2u);  // both buffers are back with the device
  f.device.Close();
}

TEST(MmeOutputDevice, CloseEndsTheThreadOfADeviceThatStoppedAnswering) {
  OutputFixture f;
  ASSERT_TRUE(f.OpenStereo());
  ASSERT_TRUE(f.device.Start());
  f.driver.FinishNext();
  f.device.Close();  // returns although the device never finishes another buffer
  EXPECT_FALSE(f.device.open);
  // One finished buffer is not enough to run the cycle, so the count stays at zero.
  EXPECT_EQ(f.cycles.load(), 0);
  // It opens again afterwards.
  ASSERT_TRUE(f.device.Open(f.Cycle()));
  f.device.Close();
}

TEST(MmeOutputDevice, FailedOpensLeaveTheDeviceClosedAndReusable) {
  struct Case {
    const char* what;
    std::function<void(FakeWaveDriver&)> script;
    int closes;  // wave devices closed again
  };
  // With no accepted format the wave device was not opened, so there is nothing to close. The
  // other three fail after the driver's open, and each must close it once.
  const Case cases[] = {
      {"no format", [](FakeWaveDriver& d) { d.outputs[0].accepts = [](const WaveFormat&) { return false; }; }, 0},
      {"pause", [](FakeWaveDriver& d) { d.failPause = true; }, 1},
      {"prepare", [](FakeWaveDriver& d) { d.failPrepare = true; }, 1},
      {"queue", [](FakeWaveDriver& d) { d.failQueue = true; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputFixture f;
    c.script(f.driver);
    EXPECT_FALSE(f.OpenStereo());
    EXPECT_FALSE(f.device.open);
    EXPECT_EQ(f.driver.closes.load(), c.closes);
    f.driver.failPause = f.driver.failPrepare = f.driver.failQueue = false;
    f.driver.outputs[0].accepts = nullptr;
    // Opens the same object without selecting channels again: the choice made before the failed
    // open is kept.
    EXPECT_TRUE(f.device.Open(f.Cycle()));
    f.device.Close();
  }
}

TEST(MmeOutputDevice, OpenTwiceIsRefusedAndChannelsStayWhileOpen) {
  OutputFixture f;
  ASSERT_TRUE(f.OpenStereo());
  EXPECT_FALSE(f.device.Open(f.Cycle()));
  EXPECT_FALSE(f.device.SelectChannels(ChannelMask{}, ChannelMask::FirstChannels(1)));
  EXPECT_EQ(f.device.usedOutputs, 2);
  f.device.Close();
  // The second Open was refused before it opened another wave device.
  EXPECT_EQ(f.driver.opened.size(), 1u);
}

TEST(MmeOutputDevice, SilentBlockWritesZerosWhateverItsDataHolds) {
  OutputFixture f;
  f.driver.outputs[0].accepts = &FakeWaveDriver::Only16BitPcm;
  ASSERT_TRUE(f.OpenStereo());
  EXPECT_EQ(f.device.outputFormat, kInt16);
  f.device.WriteOutput(f.block);
  AudioBlock silent = f.block;
  silent.silent = 1;
  // Reading address 16 would fault, so a copy made before the silent flag is checked cannot go
  // unnoticed.
  silent.data = reinterpret_cast<void*>(std::uintptr_t(16));  // never read
  f.device.WriteOutput(silent);
  f.device.Start();
  EXPECT_TRUE(OutputFixture::Silent(f.driver.FinishNext()));
  f.device.Close();
}

TEST(MmeOutputDevice, TwentyFourBitDeviceGetsPackedThreeByteSamples) {
  OutputFixture f(2, 4);
  f.driver.outputs[0].accepts = FakeWaveDriver::OnlyBits(24);
  ASSERT_TRUE(f.OpenStereo());
  EXPECT_EQ(f.device.outputBits, 24);
  EXPECT_EQ(f.device.outputFormat, kInt24);
  EXPECT_EQ(f.device.BufferBytes(), 4u * 2 * 3);
  EXPECT_EQ(f.driver.opened.back().format.blockAlign, 6);
  // Left 0.5, right -0.25: interleaved 0x400000 and 0xE00000, little-endian.
  for (std::int32_t i = 0; i < 4; ++i) f.samples[std::size_t(4 + i)] = -0.25f;
  f.device.Start();
  for (int i = 0; i < 3; ++i) {  // three silent buffers, the cycle has run once
    f.driver.FinishNext();
    ASSERT_TRUE(WaitUntil([&] { return f.driver.QueuedNow() == 2; }));
  }
  // The fourth buffer is the first to carry the cycle's samples: 4 frames of 6 bytes make 24.
  const std::vector<std::uint8_t> played = f.driver.FinishNext();
  ASSERT_EQ(played.size(), 24u);
  const std::vector<std::uint8_t> frame{0x00, 0x00, 0x40, 0x00, 0x00, 0xE0};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(std::vector<std::uint8_t>(played.begin() + std::ptrdiff_t(6 * i), played.begin() + std::ptrdiff_t(6 * i + 6)),
              frame);
  f.device.Close();
}

TEST(MmeDeviceChannels, UsedChannelsFollowTheHighestSelectedChannelBelowTheAvailableCount) {
  struct Case {
    std::int32_t available;
    std::vector<std::int32_t> selected;
    bool accepted;
    std::int32_t used;
  };
  // The count runs up to the highest usable channel and does not tell how many are selected:
  // channel 5 alone uses 6. On a two-channel device channel 5 is out of reach, which leaves 0 but
  // is still accepted, like an empty choice. The refusals come from the available count, 0 or 129,
  // with 128 as the highest accepted here.
  const Case cases[] = {{8, {}, true, 0},     {8, {5}, true, 6},     {8, {0, 7}, true, 8}, {2, {5}, true, 0},
                        {0, {0}, false, 0},   {129, {0}, false, 0}, {128, {127}, true, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available);
    FakeWaveDriver driver;
    MmeOutputDevice device(driver, 0, L"Out [Output]", L"Out");
    device.availableOutputs = c.available;
    ChannelMask mask;
    for (auto ch : c.selected) mask.Set(ch);
    EXPECT_EQ(device.SelectChannels(ChannelMask{}, mask), c.accepted);
    EXPECT_EQ(device.usedOutputs, c.used);
    if (c.accepted) {
      // The mask is kept whole, including a channel 5 that a two-channel device cannot use.
      EXPECT_EQ(device.outputMask, mask);
    }
  }
}

TEST(MmeDeviceChannels, BufferSizeSetsLeadAndLatenciesAlsoInTheReport) {
  FakeWaveDriver driver;
  AudioStatusReport report;
  MmeOutputDevice out(driver, 0, L"Out [Output]", L"Out", &report);
  out.SetBufferSize(512);
  EXPECT_EQ(out.bufferFrames, 512);
  // Three buffers of lead, 3 * 512, while the output latency is a single buffer; the input device
  // reports two.
  EXPECT_EQ(out.leadFrames, 1536);
  EXPECT_EQ(out.outputLatency, 512);
  EXPECT_EQ(report.outputLatency.load(), 512);
  EXPECT_EQ(report.Facts().bufferSize, 512) << "the report names the buffer before any stream ran";
}
