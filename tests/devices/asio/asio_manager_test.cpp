#include <gtest/gtest.h>

#include "devices/audio/wave_driver.h"
#include "tests/devices/asio/asio_fixture.h"
#include "tests/devices/audio/channel_mask_of.h"

using tarvik_test::AsioFixture;
using tarvik_test::Mask;

namespace {

std::vector<std::wstring> ChannelNames(AudioManager& manager, const std::wstring& name) {
  std::vector<std::wstring> names;
  std::int32_t index = 0, channel = 0;
  bool isInput = false;
  std::wstring channelName;
  while (manager.EnumerateChannels(name, index, isInput, channel, channelName))
    names.push_back((isInput ? L"in " : L"out ") + std::to_wstring(channel) + L" " + channelName);
  return names;
}

}  // namespace

// The manager lists the installed drivers; the first device of a driver
// fills in its details, which the manager's enumerations, and the status
// report, then show.
TEST(AsioManager, TheManagersAsioListGainsADriversDetailsWhenItsDeviceIsSelected) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.inputs = 1;
  s.outputs = 2;
  s.clockCount = 2;
  s.stopAfterBuffers = 0;
  f.driver.Configure(s);
  AudioManager manager;
  manager.Init(kInitAsioDrivers, tarvik_test::kSystemReference, f.log, SystemWaveDriver(), f.host.get());
  ASSERT_NE(manager.AsioDriverListOrNull(), nullptr);
  ASSERT_EQ(manager.AsioDriverListOrNull()->Count(), 1);
  const std::wstring name = L"Tarvik Test ASIO";
  EXPECT_TRUE(ChannelNames(manager, name).empty());
  EXPECT_FALSE(manager.DeviceInfoChanged.IsQueued());

  auto device = CreateAsioDevice(*manager.AsioDriverListOrNull(), name, manager.SystemReference(), &manager.report);
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->SelectChannels(Mask({0}), Mask({0, 1})));
  EXPECT_TRUE(manager.DeviceInfoChanged.IsQueued());
  EXPECT_EQ(ChannelNames(manager, name),
            (std::vector<std::wstring>{L"in 0 Test In 1", L"out 0 Test Out 1", L"out 1 Test Out 2"}));
  std::int32_t index = 0;
  std::wstring source;
  std::vector<std::wstring> sources;
  while (manager.EnumerateClockSources(name, index, source)) sources.push_back(source);
  EXPECT_EQ(sources, (std::vector<std::wstring>{L"Internal", L"External 1"}));

  AudioCycle cycle;
  cycle.sampleRate = 48000.0;
  ASSERT_TRUE(device->Open(cycle));
  manager.report.Refresh(device.get(), device.get(), 48000);
  manager.report.Write();
  const std::wstring text = manager.report.Text();
  for (const wchar_t* line : {L"ASIO device: Tarvik Test ASIO\r\n", L"- Supported clock sources: Internal, External 1\r\n",
                              L"- Input supported sample rates: 44100, 48000\r\n", L"- Input channels: 1  (1)\r\n",
                              L"- Output channels: 2  (11)\r\n", L"- ASIO sample types: 19, 19\r\n"})
    EXPECT_NE(text.find(line), std::wstring::npos) << ToUtf8(line) << "\n" << ToUtf8(text);
  device.reset();
  // The manager's debug log has the trace.
  const std::vector<std::string> trace = f.Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "asioGetNumDev() -> 1");
  EXPECT_EQ(trace.back(), "ASIOExit() -> 0");
}
