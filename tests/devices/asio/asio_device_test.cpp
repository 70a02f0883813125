#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "tests/devices/asio/asio_fixture.h"
#include "tests/devices/audio/channel_mask_of.h"

using tarvik_test::AsioFixture;
using tarvik_test::kSystemReference;
using tarvik_test::kTestDriverName;
using tarvik_test::LoopbackCycle;
using tarvik_test::Mask;

namespace {

using Lines = std::vector<std::string>;

AudioCycle RateOnly(double rate) {
  AudioCycle c;
  c.sampleRate = rate;
  return c;
}

}  // namespace

TEST(AsioDevice, SelectChannelsLoadsTheDriverAndListsTheSelectedChannelsInputsFirst) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.inputs = 4;
  s.outputs = 6;
  s.preferredBuffer = 128;
  f.driver.Configure(s);
  EXPECT_EQ(f.Device("Unknown Driver"), nullptr);
  auto device = f.Device();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->kind, AudioDeviceKind::Asio);
  EXPECT_EQ(device->displayName, L"Tarvik Test ASIO");
  EXPECT_EQ(device->BufferIndex(), -1);
  EXPECT_FALSE(device->DriverLoaded());
  EXPECT_EQ(f.Control().liveDrivers(), 0);

  ASSERT_TRUE(device->SelectChannels(Mask({3, 1, 9}), Mask({0, 5, 2})));
  EXPECT_EQ(f.Control().liveDrivers(), 1);
  EXPECT_EQ(f.Control().systemReference(), kSystemReference);
  EXPECT_EQ(AsioDevice::Active(), device.get());
  EXPECT_EQ(device->availableInputs, 4);
  EXPECT_EQ(device->availableOutputs, 6);
  EXPECT_EQ(device->usedInputs, 4);
  EXPECT_EQ(device->usedOutputs, 6);
  EXPECT_EQ(device->bufferFrames, 128);
  EXPECT_EQ(device->leadFrames, 384);
  EXPECT_TRUE(device->OutputReadySupported());
  ASSERT_EQ(device->InputBuffers(), 2);
  ASSERT_EQ(device->OutputBuffers(), 3);
  const std::pair<AsioBool, std::int32_t> expected[] = {{1, 1}, {1, 3}, {0, 0}, {0, 2}, {0, 5}};
  for (std::int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(device->BufferRecord(i).isInput, expected[i].first) << i;
    EXPECT_EQ(device->BufferRecord(i).channelNumber, expected[i].second) << i;
  }
  // The driver's details were read on the way.
  EXPECT_EQ(f.List().Entry(0).details.outputs, 6);
  EXPECT_EQ(f.List().Entry(0).details.channelNames.size(), 10u);
  // Once per object.
  EXPECT_FALSE(device->SelectChannels(Mask({0}), Mask({0})));
  device.reset();
  EXPECT_EQ(f.Control().liveDrivers(), 0);
  EXPECT_EQ(AsioDevice::Active(), nullptr);
}

TEST(AsioDevice, SelectChannelsFailsOnDriversItCannotUse) {
  struct Case {
    const char* what;
    std::function<void(TestAsioDriverSettings&)> set;
  };
  const Case cases[] = {
      {"init refused", [](TestAsioDriverSettings& s) { s.refuseInit = true; }},
      {"no channel counts", [](TestAsioDriverSettings& s) { s.channelsError = kAsioHardwareMalfunction; }},
      {"no channels", [](TestAsioDriverSettings& s) { s.inputs = s.outputs = 0; }},
      {"too many inputs", [](TestAsioDriverSettings& s) { s.inputs = 129; }},
      {"too many outputs", [](TestAsioDriverSettings& s) { s.outputs = 129; }},
      {"no buffer size", [](TestAsioDriverSettings& s) { s.preferredBuffer = 0; }},
      {"a negative buffer size", [](TestAsioDriverSettings& s) { s.preferredBuffer = -64; }},
      {"a buffer beyond 65536 frames", [](TestAsioDriverSettings& s) { s.preferredBuffer = 65537; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AsioFixture f;
    ASSERT_TRUE(f.driver.Ready());
    TestAsioDriverSettings s;
    c.set(s);
    f.driver.Configure(s);
    auto device = f.Device();
    EXPECT_FALSE(device->SelectChannels(Mask({0}), Mask({0})));
    // The driver it loaded is still its own to release.
    EXPECT_TRUE(device->DriverLoaded());
    device.reset();
    EXPECT_EQ(f.Control().liveDrivers(), 0);
    EXPECT_FALSE(f.host->HasLoadedDriver());
  }
}

TEST(AsioDevice, OnlyOneDriverIsLoadedAndEachDeviceReleasesOnlyItsOwn) {
  AsioFixture f({kTestDriverName, "Tarvik Test ASIO 2"});
  ASSERT_TRUE(f.driver.Ready());
  auto first = f.Device();
  auto second = f.Device("Tarvik Test ASIO 2");
  ASSERT_TRUE(first->SelectChannels(Mask({0, 1}), Mask({0, 1})));
  EXPECT_FALSE(second->SelectChannels(Mask({0, 1}), Mask({0, 1})));
  EXPECT_FALSE(second->DriverLoaded());
  EXPECT_EQ(AsioDevice::Active(), first.get());
  // The second device reaches no driver: its calls fail as without one.
  EXPECT_FALSE(second->Open(RateOnly(48000.0)));
  second.reset();
  EXPECT_EQ(f.Control().liveDrivers(), 1);
  EXPECT_EQ(AsioDevice::Active(), first.get());

  // The first device still streams through its driver.
  LoopbackCycle loop(*first, first->bufferFrames, 2, kFloat32, 16);
  ASSERT_TRUE(first->Open(loop.Cycle(48000.0)));
  ASSERT_TRUE(first->Start());
  EXPECT_TRUE(f.WaitForBuffers(4));
  first->Close();
  EXPECT_GE(loop.cycles.load(), 4);
  first.reset();
  EXPECT_EQ(f.Control().liveDrivers(), 0);
  const Lines trace = f.Trace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "loadDriver('Tarvik Test ASIO 2') -> 0"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "ASIOExit() -> 0"), 1);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "ASIOCanSampleRate(48000) -> -1000"), trace.end());
}

TEST(AsioDevice, TracesEveryDriverCallFromLoadingToRelease) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.inputs = 1;
  s.outputs = 2;
  s.rateCount = 1;
  s.inputLatency = 300;
  s.stopAfterBuffers = 0;
  f.driver.Configure(s);
  auto device = f.Device();
  ASSERT_TRUE(device->SelectChannels(Mask({0}), Mask({1})));
  ASSERT_TRUE(device->Open(RateOnly(48000.0)));
  ASSERT_TRUE(device->Start());
  device->Close();
  device.reset();
  EXPECT_EQ(f.Trace(),
            (Lines{"asioGetNumDev() -> 1",
                   "asioGetDriverName(0) -> 0, name='Tarvik Test ASIO'",
                   "loadDriver('Tarvik Test ASIO') -> 1",
                   "ASIOInit() -> 0, asioVersion=2, driverVersion=7, name=Tarvik Test, errorMessage=, sysRef=0x1234",
                   "ASIOGetChannels() -> 0, numInputChannels=1, numOutputChannels=2",
                   "ASIOGetChannelInfo(0, input) -> 0, name='Test In 1'",
                   "ASIOGetChannelInfo(0, output) -> 0, name='Test Out 1'",
                   "ASIOGetChannelInfo(1, output) -> 0, name='Test Out 2'",
                   "ASIOCanSampleRate(48000) -> 0",
                   "ASIOGetClockSources() -> 0, numSources=1",
                   "ASIOGetChannels() -> 0, numInputChannels=1, numOutputChannels=2",
                   "ASIOGetBufferSize() -> 0, minSize=32, maxSize=2048, preferredSize=64, granularity=-1",
                   "ASIOOutputReady() -> 0",
                   "ASIOGetClockSources() -> 0, numSources=1",
                   "ASIOCanSampleRate(48000) -> 0",
                   "ASIOSetSampleRate(48000) -> 0",
                   "ASIOGetSampleRate() -> 0, currentRate=48000",
                   "ASIOCallbacks.asioMessage(selector=1, value=7) -> 1",
                   "ASIOCallbacks.asioMessage(selector=7, value=0) -> 1",
                   "ASIOCreateBuffers(numChannels=2, bufferSize=64) -> 0",
                   "ASIOGetChannelInfo(channel=0, input) -> 0, name='Test In 1'",
                   "ASIOGetChannelInfo(channel=1, output) -> 0, name='Test Out 2'",
                   "ASIOGetLatencies() -> 0, in=300, out=0",
                   "ASIOStart() -> 0",
                   "ASIOExit() -> 0"}));
}

TEST(AsioDevice, InitFailureIsTracedWithTheDriversMessage) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.refuseInit = true;
  f.driver.Configure(s);
  auto device = f.Device();
  EXPECT_FALSE(device->SelectChannels(Mask({0}), Mask({0})));
  const Lines trace = f.Trace();
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ(trace[3],
            "ASIOInit() -> -1000, asioVersion=2, driverVersion=0, name=, errorMessage=init refused on request, "
            "sysRef=0x1234");
}

TEST(AsioDevice, OpenSettlesTheClockSourceAndRateAndKeepsTheDriversErrorCodes) {
  struct Case {
    const char* what;
    std::function<void(TestAsioDriverSettings&)> set;
    std::int32_t configured;   // clock source
    double engineRate;
    bool opens;
    std::int32_t selected;     // the clock reference the driver was given, -1 none
    double rateSet;            // the last rate set, -1 none, 0 the external clock's
    std::int32_t clockError, canRateError, setRateError, getRateError;
    double runsAt;
  };
  const auto clocks = [](std::int32_t count, std::int32_t current) {
    return [=](TestAsioDriverSettings& s) {
      s.clockCount = count;
      s.currentClock = current;
    };
  };
  const Case cases[] = {
      {"one source: never selected", clocks(1, 0), 2, 44100.0, true, -1, 44100.0, 0, 0, 0, 0, 44100.0},
      {"configured is current", clocks(3, 0), 0, 48000.0, true, -1, 48000.0, 0, 0, 0, 0, 48000.0},
      {"configured beyond the sources", clocks(3, 0), 3, 48000.0, true, -1, 48000.0, 0, 0, 0, 0, 48000.0},
      {"external source selected",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 3;
         s.reportedRate = 96000.0;
       },
       2, 48000.0, true, 2, 0.0, 0, 0, 0, 0, 96000.0},
      {"external clock reports no rate",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 2;
         s.currentClock = 1;
         s.reportedRate = 0.0;
       },
       1, 44100.0, true, -1, 0.0, 0, 0, 0, 0, 44100.0},
      {"selection does not take",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 3;
         s.clockFollowsSelection = false;
       },
       1, 48000.0, true, 1, 48000.0, 1000, 0, 0, 0, 48000.0},
      {"source indices are not positions",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 3;
         s.clockIndexOffset = 5;
       },
       2, 48000.0, true, 2, 48000.0, 6 * 100 + 1 + 3000, 0, 0, 0, 48000.0},
      {"an index too large for the code",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 3;
         s.clockIndexOffset = 2147483647 - 1;
       },
       2, 48000.0, true, 2, 48000.0, 2147483647, 0, 0, 0, 48000.0},
      {"no source current after selection",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 3;
         s.clockFollowsSelection = false;
         s.currentClock = -1;
       },
       1, 48000.0, true, 1, 48000.0, 3 + 2000, 0, 0, 0, 48000.0},
      {"selection refused: the clock stays",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 2;
         s.clockSelectError = kAsioInvalidParameter;
       },
       1, 48000.0, true, 1, 48000.0, kAsioInvalidParameter, 0, 0, 0, 48000.0},
      {"external rate accepted with an error",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 2;
         s.currentClock = 1;
         s.externalRateResult = kAsioNoClock;
       },
       1, 48000.0, true, -1, 0.0, 0, 0, kAsioNoClock, 0, 48000.0},
      {"external rate failing",
       [](TestAsioDriverSettings& s) {
         s.clockCount = 2;
         s.currentClock = 1;
         s.externalRateResult = kAsioHardwareMalfunction;
       },
       1, 48000.0, false, -1, 0.0, 0, 0, kAsioHardwareMalfunction, 0, 0.0},
      {"rate refused", clocks(1, 0), 0, 32000.0, false, -1, -1.0, 0, kAsioNoClock, 0, 0, 0.0},
      {"rate set with an accepted error",
       [](TestAsioDriverSettings& s) { s.setRateError = kAsioInvalidMode; },
       0, 44100.0, true, -1, 44100.0, 0, 0, kAsioInvalidMode, 0, 48000.0},
      {"rate set failing",
       [](TestAsioDriverSettings& s) { s.setRateError = kAsioInvalidParameter; },
       0, 44100.0, false, -1, 44100.0, 0, 0, kAsioInvalidParameter, 0, 0.0},
      {"rate not readable",
       [](TestAsioDriverSettings& s) { s.getRateError = kAsioHardwareMalfunction; },
       0, 44100.0, true, -1, 44100.0, 0, 0, 0, kAsioHardwareMalfunction, 44100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AsioFixture f;
    ASSERT_TRUE(f.driver.Ready());
    TestAsioDriverSettings s;
    s.stopAfterBuffers = 0;
    c.set(s);
    f.driver.Configure(s);
    auto device = f.Device();
    ASSERT_TRUE(device->SelectChannels(Mask({0}), Mask({0})));
    EXPECT_TRUE(device->SetClockSource(c.configured));
    EXPECT_EQ(device->clockSource, c.configured);
    EXPECT_EQ(device->Open(RateOnly(c.engineRate)), c.opens);
    EXPECT_EQ(f.Control().selectedClock(), c.selected);
    EXPECT_EQ(f.Control().lastRateSet(), c.rateSet);
    const AudioStatusCounters& counters = f.report.counters;
    EXPECT_EQ(counters.asioSetClockSourceError.load(), c.clockError);
    EXPECT_EQ(counters.asioCanSampleRateError.load(), c.canRateError);
    EXPECT_EQ(counters.asioSetSampleRateError.load(), c.setRateError);
    EXPECT_EQ(counters.asioGetSampleRateError.load(), c.getRateError);
    EXPECT_EQ(device->open, c.opens);
    // Open again: nothing more is asked of the driver.
    if (c.opens) {
      EXPECT_EQ(device->sampleRate, c.runsAt);
      const std::size_t lines = f.Trace().size();
      EXPECT_TRUE(device->Open(RateOnly(c.engineRate)));
      EXPECT_EQ(f.Trace().size(), lines);
    }
  }
}

TEST(AsioDevice, OpenReportsSampleTypesFormatsAndLatencies) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.inputs = 4;
  s.outputs = 3;
  const std::int32_t inputTypes[] = {kAsioInt32Lsb, kAsioInt16Lsb, kAsioInt32Lsb, kAsioFloat32Lsb};
  const std::int32_t outputTypes[] = {kAsioInt24Lsb, kAsioInt24Lsb, kAsioInt32Msb16};
  std::copy(std::begin(inputTypes), std::end(inputTypes), s.inputTypes);
  std::copy(std::begin(outputTypes), std::end(outputTypes), s.outputTypes);
  s.inputLatency = 10;  // below the buffer: raised to it
  s.outputLatency = 200;
  s.stopAfterBuffers = 0;
  f.driver.Configure(s);
  auto device = f.Device();
  ASSERT_TRUE(device->SelectChannels(Mask({0, 1, 2, 3}), Mask({0, 1})));
  EXPECT_EQ(f.report.asioInputSampleType.load(), -1);
  ASSERT_TRUE(device->Open(RateOnly(48000.0)));
  EXPECT_EQ(f.report.asioInputSampleType.load(), kAsioInt32Lsb + 2000);
  EXPECT_EQ(f.report.asioOutputSampleType.load(), kAsioInt24Lsb);
  EXPECT_EQ(device->inputFormat, kInt32);
  EXPECT_EQ(device->inputBits, 32);
  EXPECT_EQ(device->outputFormat, kInt32);
  EXPECT_EQ(device->outputBits, 24);
  EXPECT_EQ(device->inputLatency, 64);
  EXPECT_EQ(device->outputLatency, 200);
  EXPECT_EQ(f.report.inputLatency.load(), 64);
  EXPECT_EQ(f.report.outputLatency.load(), 200);
  // Buffers are made once; Close disposes of them.
  EXPECT_FALSE(device->CreateBuffers());
  device->Close();
  EXPECT_FALSE(device->open);
  EXPECT_TRUE(device->CreateBuffers());
}

TEST(AsioDevice, AStartTheDriverRefusesClosesTheDeviceAndIsReported) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  auto device = f.Device();
  ASSERT_TRUE(device->SelectChannels(Mask({0}), Mask({0})));
  EXPECT_FALSE(device->Start());  // not open
  ASSERT_TRUE(device->Open(RateOnly(48000.0)));
  ASSERT_TRUE(device->Start());
  // A second start of the running driver is refused.
  EXPECT_FALSE(device->Start());
  EXPECT_FALSE(device->open);
  EXPECT_EQ(f.report.counters.asioStartError.load(), kAsioInvalidMode);
  device->Close();
}
