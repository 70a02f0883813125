// The views' reads of a track's meter and the peak-hold resets, over real
// routes and real level meters; and the same reads while another thread
// rebuilds the routes and meters the blocks, as the engine does (run under
// ThreadSanitizer by tools/tsan-test).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/meters/level_meter.h"
#include "engine/meters/meter_reader.h"
#include "engine/streams/stream_buffer.h"
#include "tests/engine/playback/routing_test_rig.h"

using namespace tarvik_test;

namespace {

// `channels` planar float channels of `frames` samples of `value`.
struct ConstantBlock {
  std::vector<float> samples;
  AudioBlock block{};
  ConstantBlock(std::int32_t channels, std::int32_t frames, float value)
      : samples(std::size_t(channels * frames), value) {
    block.frames = frames;
    block.data = reinterpret_cast<std::uint8_t*>(samples.data());
    block.channels = channels;
    block.silent = 0;
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.channelStride = 4 * std::uint32_t(frames);
  }
};

class TrackMeterReadsTest : public RoutingTest {
 protected:
  TrackMeterReadsTest() {
    AddMasterGroup();
    metered = AddAudioTrack(1);
    metered->SetMeters(token, true, true);
    plain = AddAudioTrack(1);
    Rebuild();
  }
  ~TrackMeterReadsTest() override { SetRmsWindowLength(2756); }
  LevelMeter* MeterOf(const Track* track) {
    TrackRoute* route = RouteOf(track);
    if (route == nullptr) return nullptr;
    for (StreamBuffer* node : {route->OutputNode(), route->FaderNode(), route->MixNode()})
      if (node != nullptr && node->Meter() != nullptr) return node->Meter();
    return nullptr;
  }

  Track* metered = nullptr;
  Track* plain = nullptr;
};

TEST_F(TrackMeterReadsTest, SixteenWindowsOfAQuarterReadAsAnRmsOfAHalf) {
  LevelMeter* meter = MeterOf(metered);
  ASSERT_NE(meter, nullptr);
  ASSERT_EQ(meter->ChannelCount(), 2);
  meter->SetMode(kMeterPeakAndRms);
  SetRmsWindowLength(kBlock / 4);
  ConstantBlock half(2, kBlock, 0.5f);  // each window's mean square: 0.25
  for (int b = 0; b < 20; ++b) meter->Measure(half.block);  // every window full
  ChannelMeterReading reading;
  ASSERT_TRUE(core.ReadTrackMeter(*metered, 1, reading));
  EXPECT_FLOAT_EQ(reading.rms, 0.5f);
  EXPECT_FLOAT_EQ(reading.peak, 0.5f);
  EXPECT_FLOAT_EQ(reading.held, 0.5f);
  EXPECT_EQ(reading.overload, 0.0f);
  ConstantBlock hot(2, kBlock, 1.25f);
  meter->Measure(hot.block);
  ASSERT_TRUE(core.ReadTrackMeter(*metered, 0, reading));
  EXPECT_FLOAT_EQ(reading.overload, 1.0f);  // just clipped: the whole hold is left
}

TEST_F(TrackMeterReadsTest, WhatTheEngineDoesNotMeterReadsAsSilence) {
  ChannelMeterReading stale;
  stale.peak = stale.held = stale.rms = stale.overload = 0.7f;
  struct Case {
    const char* what;
    Track* track;
    std::int32_t channel;
  };
  Track* unrouted = Add(1);  // no fader, meter or device: no audio route
  Rebuild();
  ASSERT_NE(MeterOf(metered), nullptr);
  for (const Case& c : {Case{"no route", unrouted, 0}, Case{"the channel count", metered, 2},
                        Case{"a negative channel", metered, -1}}) {
    ChannelMeterReading reading = stale;
    EXPECT_FALSE(core.ReadTrackMeter(*c.track, c.channel, reading)) << c.what;
    EXPECT_EQ(reading, ChannelMeterReading{}) << c.what;
  }
}

TEST_F(TrackMeterReadsTest, HoldResetsClearTheTrackChannelsAndNoMore) {
  LevelMeter* meter = MeterOf(metered);
  ASSERT_NE(meter, nullptr);
  ConstantBlock loud(2, kBlock, 0.8f);
  meter->Measure(loud.block);
  core.ResetTrackHolds(*plain);  // another track's reset leaves this meter alone
  ChannelMeterReading reading;
  ASSERT_TRUE(core.ReadTrackMeter(*metered, 1, reading));
  EXPECT_FLOAT_EQ(reading.held, 0.8f);
  core.ResetTrackHolds(*metered);
  for (std::int32_t c : {0, 1}) {
    ASSERT_TRUE(core.ReadTrackMeter(*metered, c, reading));
    EXPECT_EQ(reading.held, 0.0f);
    EXPECT_FLOAT_EQ(reading.peak, 0.8f);  // only the hold goes
  }
  // A count beyond the meter's (a track that claims more channels than its
  // node meters) stops at the meter's last record.
  LevelMeter small;
  small.Configure(2, kRate, kBlock);
  small.Measure(loud.block);
  MeterReader::ResetHolds(small, 64);
  EXPECT_EQ(small.Channel(1).maximum, 0.0f);
}

TEST_F(TrackMeterReadsTest, DeviceInputHoldResetsNeedAnInputMeterAndAChannelBelowItsCount) {
  // The offline engine has no device inputs: every reset is a no-op.
  for (std::int32_t channel : {-1, 0, 7}) core.ResetChannelHolds(channel);
  ChannelMeterReading stale;
  stale.peak = stale.held = 0.4f;
  EXPECT_FALSE(core.ReadInputMeter(0, stale));  // and no input reads as silence
  EXPECT_EQ(stale, ChannelMeterReading{});
  LevelMeter inputs;
  inputs.Configure(3, kRate, kBlock);
  ConstantBlock loud(3, kBlock, 0.6f);
  inputs.Measure(loud.block);
  MeterReader::ResetHolds(inputs, 0);
  EXPECT_FLOAT_EQ(inputs.Channel(0).maximum, 0.6f);
}

TEST_F(TrackMeterReadsTest, ReadsStaySoundWhileAnotherThreadRebuildsAndMeters) {
  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  std::thread engine([&] {
    ConstantBlock loud(2, kBlock, 0.9f);
    while (!stop.load()) {
      core.Rebuild(token);  // the test holds the project lock for both threads
      // The audio thread's part: the route's meter takes blocks.
      if (LevelMeter* meter = MeterOf(metered)) {
        meter->Measure(loud.block);
        meter->Decay();
      }
      core.ClearRouting(token);  // every route, node and meter record goes
      rounds.fetch_add(1);
    }
  });
  ChannelMeterReading reading;
  long read = 0;
  // The meter exists for part of each round only: on a loaded machine this
  // thread may miss it for many rounds, so it goes on until it read one (or
  // a thousand times as many rounds passed).
  while (rounds.load() < 200 || (read == 0 && rounds.load() < 200000)) {
    if (core.ReadTrackMeter(*metered, 0, reading)) ++read;
    EXPECT_LE(reading.peak, 0.9f);
    core.ResetTrackHolds(*metered);
  }
  stop.store(true);
  engine.join();
  EXPECT_GT(read, 0);
  Rebuild();
}

}  // namespace
