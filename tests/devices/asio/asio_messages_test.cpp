#include <gtest/gtest.h>

#include <algorithm>

#include "core/system/system_info.h"
#include "tests/devices/asio/asio_fixture.h"
#include "tests/devices/audio/channel_mask_of.h"

using tarvik_test::AsioFixture;
using tarvik_test::LoopbackCycle;
using tarvik_test::Mask;

TEST(AsioMessages, TheAnswersFollowTheSelectorTable) {
  ASSERT_EQ(AsioDevice::Active(), nullptr);
  struct Row {
    std::int32_t selector, value, answer;
  };
  const Row rows[] = {
      {1, 1, 0}, {1, 2, 1}, {1, 3, 1}, {1, 4, 0},  {1, 5, 1}, {1, 6, 1}, {1, 7, 1}, {1, 8, 1}, {1, 9, 0},
      {1, 10, 1}, {1, 11, 0}, {2, 0, 2}, {3, 0, 1}, {4, 256, 0}, {5, 0, 1}, {6, 0, 1}, {7, 0, 1}, {8, 0, 0},
      {9, 0, 0}, {10, 0, 0}, {0, 0, 0}, {11, 0, 0}, {-1, 0, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(AsioDevice::OnAsioMessage(r.selector, r.value, nullptr, nullptr), r.answer)
        << r.selector << ", " << r.value;
  // Without an active device the callbacks change nothing.
  AsioDevice::OnSampleRateDidChange(96000.0);
  AsioDevice::OnBufferSwitch(0, 1);
  EXPECT_EQ(AsioDevice::OnBufferSwitchTimeInfo(nullptr, 0, 1), nullptr);
}

// The driver's requests while it streams reach the device's flags, which
// the engine reads between cycles, and the report's counters.
TEST(AsioMessages, ResetRequestsLatencyChangesAndResyncsReachTheDeviceAndTheReport) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.realTime = false;
  s.stopAfterBuffers = 8;
  s.resetRequestAt = 2;
  s.latencyChangeAt = 3;
  s.resyncRequestAt = 4;
  s.rateChangeAt = 5;
  s.changedRate = 44100.0;
  f.driver.Configure(s);
  auto device = f.Device();
  ASSERT_TRUE(device->SelectChannels(Mask({0}), Mask({0})));
  LoopbackCycle loop(*device, 64, 1, kFloat32, 8);
  ASSERT_TRUE(device->Open(loop.Cycle(48000.0)));
  EXPECT_FALSE(device->resetRequested);
  EXPECT_FALSE(device->latenciesChanged);
  ASSERT_TRUE(device->Start());
  ASSERT_TRUE(f.WaitForBuffers(8));
  device->Close();
  EXPECT_TRUE(device->resetRequested);
  EXPECT_TRUE(device->latenciesChanged);
  for (std::int32_t k = 0; k < 8; ++k) EXPECT_EQ(loop.skipped[std::size_t(k)], k == 4) << k;
  const AudioStatusCounters& counters = f.report.counters;
  EXPECT_EQ(counters.asioResetRequests.load(), 1);
  EXPECT_EQ(counters.asioResyncRequests.load(), 1);
  // The rate change holds until the driver's next time record says otherwise.
  EXPECT_EQ(device->sampleRate, 48000.0);

  // A reset requested again is counted, the flag stays set.
  EXPECT_EQ(AsioDevice::OnAsioMessage(kAsioResetRequest, 0, nullptr, nullptr), 1);
  EXPECT_EQ(counters.asioResetRequests.load(), 2);
  AsioDevice::OnSampleRateDidChange(0.0);
  EXPECT_EQ(device->sampleRate, 48000.0);
  AsioDevice::OnSampleRateDidChange(88200.0);
  EXPECT_EQ(device->sampleRate, 88200.0);

  const std::vector<std::string> trace = f.Trace();
  for (const char* line : {"ASIOCallbacks.asioMessage(selector=3, value=0) -> 1",
                           "ASIOCallbacks.asioMessage(selector=6, value=0) -> 1",
                           "ASIOCallbacks.asioMessage(selector=5, value=0) -> 1",
                           "ASIOCallbacks.sampleRateDidChange(44100) -> activeDevice=1",
                           "ASIOCallbacks.sampleRateDidChange(88200) -> activeDevice=1"})
    EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;
}

// Before Vista a driver plays its buffers on while the engine reopens, so a
// reset request silences both halves of every output first.
TEST(AsioMessages, AResetRequestSilencesTheOutputsOnlyOnSystemsBeforeVista) {
  for (const bool beforeVista : {true, false}) {
    SCOPED_TRACE(beforeVista ? "before Vista" : "Vista or later");
    SystemInfo system;
    SetWindowsVersion(system, beforeVista ? 5 : 6, 1);
    AsioFixture f;
    ASSERT_TRUE(f.driver.Ready());
    TestAsioDriverSettings s;
    s.inputs = 2;
    s.outputs = 2;
    s.outputTypes[1] = kAsioInt24Lsb;
    s.realTime = false;
    s.stopAfterBuffers = 4;
    f.driver.Configure(s);
    auto device = f.Device();
    ASSERT_TRUE(device->SelectChannels(Mask({0, 1}), Mask({0, 1})));
    LoopbackCycle loop(*device, 64, 2, kFloat32, 4);
    ASSERT_TRUE(device->Open(loop.Cycle(48000.0)));
    ASSERT_TRUE(device->Start());
    ASSERT_TRUE(f.WaitForBuffers(4));
    // Output records 2 (float32) and 3 (3-byte samples), both halves.
    const auto silent = [&](std::int32_t record, std::int32_t half) {
      const auto* p = static_cast<const std::uint8_t*>(device->BufferRecord(record).buffers[half]);
      const std::int32_t bytes = 64 * (record == 2 ? 4 : 3);
      return std::all_of(p, p + bytes, [](std::uint8_t b) { return b == 0; });
    };
    for (std::int32_t record : {2, 3})
      for (std::int32_t half : {0, 1}) ASSERT_FALSE(silent(record, half));
    EXPECT_EQ(AsioDevice::OnAsioMessage(kAsioResetRequest, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(device->resetRequested);
    for (std::int32_t record : {2, 3})
      for (std::int32_t half : {0, 1}) EXPECT_EQ(silent(record, half), beforeVista) << record << " " << half;
    device->Close();
  }
}
