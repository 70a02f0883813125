/*
 * Checks how the MME device list is built from a wave driver's answers, and how the factory turns
 * a listed name back into a device. The driver is scripted before the list is made, because the
 * list queries it while being constructed. The factory tests then go from name to entry, from
 * entry to the driver's own device number, and on to the open call that the fake recorded. The
 * format search underneath is tested alone, without a driver.
 */
#include <gtest/gtest.h>

#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device.h"
#include "devices/audio/mme_device_factory.h"
#include "devices/audio/mme_device_list.h"
#include "devices/audio/wave_format_search.h"
#include "tests/devices/audio/fake_wave_driver.h"

using tarvik_test::FakeWaveDriver;

namespace {

const std::vector<std::int32_t>& Rates() { return AudioManager::StandardRates(); }

FakeWaveDriver::Device Named(const std::wstring& name, std::int32_t channels = 2) {
  FakeWaveDriver::Device d;
  d.name = name;
  d.channels = channels;
  return d;
}

}  // namespace

TEST(WaveFormatSearch, StepsFromExtensible32Down16ThenPlainPcmAndEnds) {
  struct Step {
    std::uint16_t tag, bits, validBits, blockAlign, extraSize;
  };
  // With three channels a frame takes 12, 9 and then 6 bytes, so the byte rate falls from 576000
  // to 432000 to 288000. The plain PCM step keeps 16 bits but has no extension, hence the zeros
  // for valid bits and extra size.
  const Step steps[] = {{kWaveFormatExtensible, 32, 32, 12, 22},
                        {kWaveFormatExtensible, 24, 24, 9, 22},
                        {kWaveFormatExtensible, 16, 16, 6, 22},
                        {kWaveFormatPcm, 16, 0, 6, 0}};
  WaveFormat f = FreshWaveFormat(3, 48000);
  for (const Step& s : steps) {
    ASSERT_TRUE(NextWaveFormat(f));
    EXPECT_EQ(f.tag, s.tag);
    EXPECT_EQ(f.bits, s.bits);
    EXPECT_EQ(f.validBits, s.validBits);
    EXPECT_EQ(f.blockAlign, s.blockAlign);
    EXPECT_EQ(f.extraSize, s.extraSize);
    EXPECT_EQ(f.bytesPerSecond, 48000u * s.blockAlign);
    EXPECT_EQ(f.channels, 3);
  }
  const WaveFormat last = f;
  // At the end the search refuses and leaves the last format untouched, so a caller has to go by
  // the return value.
  EXPECT_FALSE(NextWaveFormat(f));
  EXPECT_EQ(f, last);
}

TEST(WaveFormatSearch, TwentyFourBitBuffersTakeThreeByteSamples) {
  EXPECT_EQ(SampleFormatForBits(32), kInt32);
  EXPECT_EQ(SampleFormatForBits(24), kInt24);
  EXPECT_EQ(SampleFormatForBits(16), kInt16);
}

TEST(MmeDeviceList, ListsInputsFirstWithSuffixesChannelRulesAndAcceptedRates) {
  FakeWaveDriver driver;
  driver.inputs = {Named(L"Mic", 1), Named(L"Wide", 300)};
  driver.outputs = {Named(L"Speakers", 0), Named(L"Eight", 8)};
  driver.outputs[1].accepts = [](const WaveFormat& f) { return f.rate == 44100 || f.rate == 96000; };
  MmeDeviceList list(driver, Rates());

  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.InputCount(), 2);
  struct Expected {
    const wchar_t* display;
    const wchar_t* plain;
    std::int32_t inputs, outputs;
  };
  // Reported counts of 300 and 0 are both listed as 2 channels, while 1 and 8 are kept.
  const Expected expected[] = {{L"Mic [Input]", L"Mic", 1, 0},
                               {L"Wide [Input]", L"Wide", 2, 0},
                               {L"Speakers [Output]", L"Speakers", 0, 2},
                               {L"Eight [Output]", L"Eight", 0, 8}};
  for (std::int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Entry(i).displayName, expected[i].display);
    EXPECT_EQ(list.Entry(i).plainName, expected[i].plain);
    EXPECT_EQ(list.Entry(i).inputs, expected[i].inputs);
    EXPECT_EQ(list.Entry(i).outputs, expected[i].outputs);
  }
  // The microphone has no accepts function, so the fake takes each rate and the entry holds the
  // whole list in its order.
  EXPECT_EQ(list.Entry(0).rates, Rates());
  EXPECT_EQ(list.Entry(3).rates, (std::vector<std::int32_t>{44100, 96000}));

  std::wstring plain;
  std::int32_t inputs = -1, outputs = -1;
  EXPECT_EQ(list.FindDevice(L"Eight [Output]", &plain, &inputs, &outputs), 3);
  EXPECT_EQ(plain, L"Eight");
  EXPECT_EQ(outputs, 8);
  // Lookup wants the exact display name: another case or a missing suffix gives -1.
  EXPECT_EQ(list.FindDevice(L"eight [Output]"), -1);
  EXPECT_EQ(list.FindDevice(L"Eight"), -1);
}

TEST(MmeDeviceList, ProbesMonoWithStereoAndStopsAtTheFirstAcceptedFormat) {
  FakeWaveDriver driver;
  driver.inputs = {Named(L"Mic", 1)};
  driver.inputs[0].accepts = &FakeWaveDriver::Only16BitPcm;
  MmeDeviceList list(driver, {44100, 48000});
  const auto queried = driver.Queried();
  ASSERT_EQ(queried.size(), 8u);  // three refused extensible formats, then plain PCM, per rate
  // The probe asks for two channels although the device reports one; the entry itself still lists
  // one input, as the test above shows.
  for (std::size_t i = 0; i < queried.size(); ++i) EXPECT_EQ(queried[i].format.channels, 2);
  // Queries 0 to 3 belong to 44100 and 4 to 7 to 48000: once plain PCM is accepted, the probe
  // moves on to the next rate.
  EXPECT_EQ(queried[3].format.tag, kWaveFormatPcm);
  EXPECT_EQ(queried[4].format.rate, 48000u);
  EXPECT_EQ(list.Entry(0).rates, (std::vector<std::int32_t>{44100, 48000}));
}

TEST(MmeDeviceList, ManyDevicesKeepAtMost64InputsAnd128Entries) {
  struct Case {
    std::size_t inputs, outputs;
    std::int32_t listedInputs, listedOutputs;
  };
  // Outputs fill what the inputs leave of 128: 10 inputs leave room for 118, while 100 inputs are
  // cut to 64 and leave 64. The pair 60 and 68 meets the total exactly and loses nothing.
  const Case cases[] = {{100, 100, 64, 64}, {10, 200, 10, 118}, {60, 68, 60, 68}, {0, 300, 0, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputs);
    FakeWaveDriver driver;
    driver.inputs.assign(c.inputs, Named(L"In"));
    driver.outputs.assign(c.outputs, Named(L"Out"));
    MmeDeviceList list(driver, {44100});
    EXPECT_EQ(list.InputCount(), c.listedInputs);
    EXPECT_EQ(list.Count() - list.InputCount(), c.listedOutputs);
  }
}

TEST(MmeDeviceFactory, AnEntryAfterAnUnreadableDeviceOpensItsOwnDeviceNumber) {
  FakeWaveDriver driver;
  driver.inputs = {Named(L"Broken"), Named(L"Mic")};
  driver.inputs[0].capabilitiesFail = true;
  driver.outputs = {Named(L"A"), Named(L"Gone"), Named(L"C")};
  driver.outputs[1].capabilitiesFail = true;
  MmeDeviceList list(driver, {44100});
  // Unreadable devices get no entry, so list positions and device numbers drift apart: Mic is
  // entry 0 but input device 1, and A is entry 1 but output device 0.
  ASSERT_EQ(list.Count(), 3);

  struct Case {
    const wchar_t* name;
    WaveDirection direction;
    std::uint32_t device;
  };
  const Case cases[] = {{L"Mic [Input]", WaveDirection::Input, 1},
                        {L"A [Output]", WaveDirection::Output, 0},
                        {L"C [Output]", WaveDirection::Output, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.name).size());
    auto device = CreateMmeDevice(list, c.name);
    ASSERT_NE(device, nullptr);
    auto& mme = static_cast<MmeDevice&>(*device);
    EXPECT_EQ(mme.DeviceNumber(), c.device);
    EXPECT_EQ(mme.kind, AudioDeviceKind::Mme);
    const bool input = c.direction == WaveDirection::Input;
    EXPECT_EQ(mme.IsInput(), input);
    ASSERT_TRUE(mme.SelectChannels(ChannelMask::FirstChannels(2), ChannelMask::FirstChannels(2)));
    ASSERT_TRUE(mme.Open(AudioCycle{44100.0}));
    // The cases share one driver, so the last record is the open just made.
    EXPECT_EQ(driver.opened.back().device, c.device);
    EXPECT_EQ(driver.opened.back().direction, c.direction);
    mme.Close();
  }
  EXPECT_EQ(CreateMmeDevice(list, L"Gone [Output]"), nullptr);
  EXPECT_EQ(CreateMmeDevice(list, L"Nobody"), nullptr);
}

TEST(MmeDeviceFactory, GivesDirectionDefaults) {
  FakeWaveDriver driver;
  driver.inputs = {Named(L"Mic", 4)};
  driver.outputs = {Named(L"Out", 6)};
  MmeDeviceList list(driver, {44100});
  auto in = CreateMmeDevice(list, L"Mic [Input]");
  auto out = CreateMmeDevice(list, L"Out [Output]");
  EXPECT_EQ(in->bufferFrames, 2048);
  // Latency counts two buffers for an input, 2 * 2048, but one for an output, whose lead is three
  // buffers, 6144.
  EXPECT_EQ(in->inputLatency, 4096);
  EXPECT_EQ(in->availableInputs, 4);
  EXPECT_EQ(in->availableOutputs, 0);
  EXPECT_EQ(out->bufferFrames, 2048);
  EXPECT_EQ(out->leadFrames, 6144);
  EXPECT_EQ(out->outputLatency, 2048);
  EXPECT_EQ(out->availableOutputs, 6);
  EXPECT_EQ(out->availableInputs, 0);
  EXPECT_EQ(in->displayName, L"Mic [Input]");
  EXPECT_EQ(in->plainName, L"Mic");
  // This is the format before any open; a successful open replaces it with the one the driver
  // accepted.
  EXPECT_EQ(out->inputFormat, kInt16);
}
