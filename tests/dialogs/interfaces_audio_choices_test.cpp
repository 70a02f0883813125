/*
 * Checks the decisions behind the audio page without opening a window: which driver kind it starts
 * with, which devices, rates, channels and clock sources it lists, and what it writes back. Stored
 * settings and an AudioManager over fake devices go in, and plain texts, indexes and flags come
 * out. CollectAudioChoice() closes the circle by writing a choice into the settings and telling
 * whether interfaces or masks changed. Channel masks count from bit 0, while the texts shown count
 * from 01.
 */
#include "dialogs/app/interfaces_audio_choices.h"

#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_list.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/test_interface_list.h"

using tarvik_test::FakeWaveDriver;
using tarvik_test::TestInterfaceList;

// Named, so that a unity batch's neighbours keep their own names.
namespace interfaces_audio_choices_test {

// Makes the test by which a fake device accepts a format: only the rate counts. The list is
// captured by copy, so the function stays valid after the argument is gone.
std::function<bool(const WaveFormat&)> Rates(std::vector<std::uint32_t> rates) {
  return [rates](const WaveFormat& f) { return std::find(rates.begin(), rates.end(), f.rate) != rates.end(); };
}

// MME: "Mic [Input]" (2 channels, 44.1 and 48 kHz) and "Out [Output]" (3
// channels, 48 and 96 kHz); as ASIO, when asked, the driver "Card".
struct Machine {
  explicit Machine(bool asio = false) {
    driver.inputs = {FakeWaveDriver::Device{L"Mic", 2, false, Rates({44100, 48000})}};
    driver.outputs = {FakeWaveDriver::Device{L"Out", 3, false, Rates({48000, 96000})}};
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    manager.Init(kInitMmeDevices, nullptr, nullptr, driver, &asioHost);
    if (asio) {
      auto list = std::make_unique<TestInterfaceList>();
      list->entries = {{L"Card", {L"In L"}, {L"Main L", L"Main R"}, {96000, 44100}, {L"Internal", L"SPDIF"}}};
      // Replaces both lists at once. The MME list is built again over the same fake driver, so
      // "Mic" and "Out" can still be found beside "Card".
      manager.SetLists(std::move(list), std::make_unique<MmeDeviceList>(driver, AudioManager::StandardRates()));
    }
  }
  ~Machine() { SetTextCatalogue(nullptr); }
  TextCatalogue catalogue;
  FakeWaveDriver driver;
  AsioHost asioHost{NoAsioDriverRegistry()};
  AudioManager manager;
};

// The direction in brackets is part of the key under which a device is stored and looked up; the
// texts shown leave it out.
const std::wstring kMic = L"Mic [Input]";
const std::wstring kOut = L"Out [Output]";


TEST(InterfacesAudioChoices, MmeDevicesAreListedByDirectionAndTheStoredOnesSelected) {
  Machine m;
  InterfaceSettings settings;
  EXPECT_EQ(DecideDriverKind(settings, m.manager), AudioDriverKind::kMme) << "nothing stored, no ASIO driver";
  // The missing device comes first, so the stored output must be found by its name and not by its
  // place in the list.
  settings.audioInterfaces = {L"Gone [Output]", kOut};
  EXPECT_EQ(DecideDriverKind(settings, m.manager), AudioDriverKind::kMme);

  const InterfaceChoices choices = ListInterfaces(AudioDriverKind::kMme, settings, m.manager);
  EXPECT_EQ(choices.first.keys, (std::vector<std::wstring>{kMic}));
  EXPECT_EQ(choices.first.texts, (std::vector<std::wstring>{L"Mic  (2 in, 0 out)"}));
  EXPECT_EQ(choices.first.selected, 0) << "the input is not stored";
  EXPECT_EQ(choices.second.texts, (std::vector<std::wstring>{L"Out  (0 in, 3 out)"}));
  // Position 0 stands for no device, so the only output, key 0, is selected as 1.
  EXPECT_EQ(choices.second.selected, 1);
  EXPECT_TRUE(ListInterfaces(AudioDriverKind::kAsio, settings, m.manager).first.keys.empty()) << "no ASIO drivers";
  EXPECT_EQ(InterfaceChoiceText(L"Silent", 0, 0), L"Silent");
}

// One installed ASIO driver, "Card", which is never opened here.
class OneDriverRegistry final : public AsioDriverRegistry {
 public:
  std::int32_t Count() override { return 1; }
  bool Name(std::int32_t, std::size_t, std::string& name) override {
    name = "Card";
    return true;
  }
  // The page is chosen from the driver's count and name, so a null driver is enough for the ASIO
  // case to hold.
  AsioDriver* Create(const std::string&) override { return nullptr; }
};

// With empty settings the choice depends on what the manager finds. Asking for the ASIO list is
// not enough, as the first row shows; a driver has to be listed, or there must be no wave devices
// to offer instead.
TEST(InterfacesAudioChoices, WithNothingStoredTheAsioPageOpensOnlyWhenADriverIsInstalled) {
  FakeWaveDriver driver;
  driver.outputs = {FakeWaveDriver::Device{L"Out", 2, false, Rates({48000})}};
  struct Case {
    AsioDriverRegistry* registry;
    std::uint32_t lists;
    AudioDriverKind kind;
  };
  OneDriverRegistry one;
  const Case cases[] = {
      {&NoAsioDriverRegistry(), kInitAsioDrivers | kInitMmeDevices, AudioDriverKind::kMme},
      {&one, kInitAsioDrivers | kInitMmeDevices, AudioDriverKind::kAsio},
      {&NoAsioDriverRegistry(), kInitAsioDrivers, AudioDriverKind::kAsio},  // no wave devices either
  };
  for (const Case& c : cases) {
    // The registry differs per case, so each one gets its own host and manager.
    AsioHost host(*c.registry);
    AudioManager manager;
    manager.Init(c.lists, nullptr, nullptr, driver, &host);
    EXPECT_EQ(DecideDriverKind(InterfaceSettings{}, manager), c.kind) << c.lists << " " << (c.registry == &one);
  }
}

// Covers the rates listed for the chosen devices, and then which entry of such a list is selected
// for a preferred rate.
TEST(InterfacesAudioChoices, RatesAreThoseEveryChosenDeviceTakesAndThePreferredOneIsTheLastNotAbove) {
  Machine m(true);
  const std::wstring card = L"Card";
  struct Case {
    AudioDriverKind kind;
    const std::wstring* first;
    const std::wstring* second;
    // "Mic" takes 44100 and 48000 and "Out" takes 48000 and 96000, so together only 48000 is left.
    // A null pointer means that no device is chosen on that side and sets no limit; with neither
    // chosen, the standard rates are listed.
    std::vector<std::int32_t> rates;
  } cases[] = {
      {AudioDriverKind::kMme, &kMic, &kOut, {48000}},
      {AudioDriverKind::kMme, &kMic, nullptr, {44100, 48000}},
      {AudioDriverKind::kMme, nullptr, nullptr, AudioManager::StandardRates()},
      {AudioDriverKind::kAsio, &card, nullptr, {96000, 44100}},  // the driver's order
      {AudioDriverKind::kAsio, nullptr, nullptr, AudioManager::StandardRates()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListedRates(c.kind, m.manager, c.first, c.second), c.rates) << (c.first ? *c.first : L"none");

  const std::vector<std::int32_t> list{44100, 48000, 96000};
  // 50000 lies between 48000 and 96000 and gives index 1, the last rate not above it. 192000 gives
  // the last entry, and 22050, below the whole list, falls back to index 0.
  for (auto [preferred, index] : {std::pair{50000, 1}, {22050, 0}, {96000, 2}, {192000, 2}, {44100, 0}})
    EXPECT_EQ(PreferredRateIndex(list, preferred), index) << preferred;
  EXPECT_EQ(RateText(48000), L"48000 Hz");
}

TEST(InterfacesAudioChoices, ChannelRowsFollowTheMasksAndClockSourcesFallBackToNone) {
  Machine m(true);
  ChannelMaskBytes inputs{}, outputs{};
  // Input bit 1 is the second input row and output bit 0 is the first output row. As the inputs
  // are listed first, these are rows 1 and 2 of the five.
  SetMaskBit(inputs, 1, true);
  SetMaskBit(outputs, 0, true);
  const ChannelRows mme = ListChannels(AudioDriverKind::kMme, m.manager, &kMic, &kOut, inputs, outputs);
  EXPECT_EQ(mme.texts, (std::vector<std::wstring>{L"<In 01>  Mic", L"<In 02>  Mic", L"<Out 01>  Out", L"<Out 02>  Out",
                                                  L"<Out 03>  Out"}));
  EXPECT_EQ(mme.checked, (std::vector<bool>{false, true, true, false, false}));
  EXPECT_EQ(mme.inputs, 2);
  EXPECT_EQ(mme.outputs, 3);

  const std::wstring card = L"Card";
  // The second device is passed although the kind is ASIO, and it must add no rows: the outputs
  // come from "Card" itself.
  const ChannelRows asio = ListChannels(AudioDriverKind::kAsio, m.manager, &card, &kOut, inputs, outputs);
  EXPECT_EQ(asio.texts, (std::vector<std::wstring>{L"<In 01>  In L", L"<Out 01>  Main L", L"<Out 02>  Main R"}))
      << "an ASIO set-up has one interface";
  EXPECT_TRUE(ListChannels(AudioDriverKind::kMme, m.manager, nullptr, nullptr, inputs, outputs).texts.empty());

  EXPECT_EQ(ClockSourceItems(m.manager, &card), (std::vector<std::wstring>{L"Internal", L"SPDIF"}));
  // An MME device has no clock sources, so the list shows one placeholder row, the same as with no
  // device.
  EXPECT_EQ(ClockSourceItems(m.manager, &kOut), (std::vector<std::wstring>{L"<None>"}));
  EXPECT_EQ(ClockSourceItems(m.manager, nullptr), (std::vector<std::wstring>{L"<None>"}));
}

TEST(InterfacesAudioChoices, LatencyAndRunningStreamTexts) {
  Machine m;
  // Milliseconds at 44.1 kHz, cut off and not rounded: 128 frames are about 2.9 ms and show 2, and
  // 16384 are about 371.5 ms and show 371.
  for (auto [frames, text] : {std::pair{128, L"2 ms (44.1 kHz)"}, {2048, L"46 ms (44.1 kHz)"}, {16384, L"371 ms (44.1 kHz)"}})
    EXPECT_EQ(LatencyText(frames), text);

  // An empty stream stands for nothing running: it still has a name to show, but no details.
  const RunningStreamTexts none = DescribeRunningStream({});
  EXPECT_EQ(none.name, L"<None>");
  EXPECT_FALSE(none.detailsShown);
  EXPECT_FALSE(none.driverSetupShown);

  // A negative resolution means float samples, so -32 reads float32, while 24 reads 24 bits. A
  // side that is not running shows a dash, from a latency of -1 and a resolution of 0.
  struct Case {
    RunningStream stream;
    const wchar_t* latency;
    const wchar_t* resolution;
  } cases[] = {
      {{L"Card", 64, 128, -32, 24, true}, L"I/O latency: 64/128 samples", L"I/O resolution: float32/24 bits"},
      {{L"Out", -1, 2048, 0, 16, false}, L"I/O latency: -/2048 samples", L"I/O resolution: -/16 bits"},
  };
  for (const Case& c : cases) {
    const RunningStreamTexts texts = DescribeRunningStream(c.stream);
    EXPECT_EQ(texts.name, c.stream.deviceNames);
    EXPECT_EQ(texts.latency, c.latency);
    EXPECT_EQ(texts.resolution, c.resolution);
    EXPECT_TRUE(texts.detailsShown);
    EXPECT_EQ(texts.driverSetupShown, c.stream.asio) << "driver setup only for an ASIO stream";
  }
}

// A choice is refused when a listed input is checked and no listed output is. Bits at or beyond
// the channel count do not matter: the third bit is ignored with two channels and counts with
// three.
TEST(InterfacesAudioChoices, AudioInputNeedsAListedOutput) {
  ChannelMaskBytes none{}, first{}, third{};
  SetMaskBit(first, 0, true);
  SetMaskBit(third, 2, true);
  struct Case {
    // The masks are held by reference, so the three arrays above have to outlive the table.
    const ChannelMaskBytes& in;
    const ChannelMaskBytes& out;
    std::int32_t inputs, outputs;
    bool refused;
  } cases[] = {
      {first, none, 2, 2, true},
      {first, first, 2, 2, false},
      {none, none, 2, 2, false},   // no input: no output needed either
      {third, none, 2, 2, false},  // the checked input is not listed
      {first, third, 2, 2, true},  // the checked output is not listed
      {first, third, 2, 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InputWithoutOutput(c.in, c.out, c.inputs, c.outputs), c.refused);
}

// The return value covers interfaces and masks only. A new buffer size is written to the settings
// but reported as no change, as the first row shows.
TEST(InterfacesAudioChoices, CollectingWritesTheChoiceAndReportsOnlyInterfaceOrMaskChanges) {
  InterfaceSettings stored;
  stored.audioInterfaces = {kMic, kOut};
  // Clears one channel, so the last row changes a mask while its devices and buffer stay the same.
  // The other rows leave the masks at their defaults, which must equal the stored ones for the
  // first three to count as unchanged.
  ChannelMaskBytes fewer = AllChannelsMask();
  SetMaskBit(fewer, 3, false);
  struct Case {
    const char* what;
    AudioPageChoice choice;
    std::vector<std::wstring> interfaces;
    std::int32_t buffer;
    bool changed;
  } cases[] = {
      {"same devices, new buffer", {AudioDriverKind::kMme, kMic, kOut, 0, 4096, std::nullopt}, {kMic, kOut}, 4096, false},
      {"buffer held to its range", {AudioDriverKind::kMme, kMic, kOut, 0, 100, std::nullopt}, {kMic, kOut}, 128, false},
      {"buffer held to its range", {AudioDriverKind::kMme, kMic, kOut, 0, 20000, std::nullopt}, {kMic, kOut}, 16384, false},
      {"output only", {AudioDriverKind::kMme, std::nullopt, kOut, 0, 2048, std::nullopt}, {kOut}, 2048, true},
      {"ASIO keeps one name", {AudioDriverKind::kAsio, L"Card", kOut, 1, 4096, std::nullopt}, {L"Card"}, 2048, true},
      {"nothing chosen", {AudioDriverKind::kAsio, std::nullopt, std::nullopt, 0, 0, std::nullopt}, {}, 2048, true},
      {"a mask", {AudioDriverKind::kMme, kMic, kOut, 0, 2048, std::nullopt, fewer}, {kMic, kOut}, 2048, true},
  };
  for (const Case& c : cases) {
    // Each row starts from a fresh copy, so a change written by one does not decide what the next
    // reports.
    InterfaceSettings settings = stored;
    EXPECT_EQ(CollectAudioChoice(c.choice, settings), c.changed) << c.what;
    EXPECT_EQ(settings.audioInterfaces, c.interfaces) << c.what;
    EXPECT_EQ(settings.waveBufferSize, c.buffer) << c.what;
    EXPECT_EQ(settings.inputChannelMask, c.choice.inputMask) << c.what;
  }
  InterfaceSettings asio = stored;
  // The 1 is the clock source index and the last value the sample rate; both are checked here, as
  // the table above does not look at them.
  AudioPageChoice choice{AudioDriverKind::kAsio, L"Card", std::nullopt, 1, 2048, 96000};
  CollectAudioChoice(choice, asio);
  EXPECT_EQ(asio.asioClockSource, 1);
  EXPECT_EQ(asio.defaultSampleRate, 96000);
  // The second call goes to the same settings, so the rate written by the first must survive a
  // choice that has none.
  choice.sampleRate.reset();
  CollectAudioChoice(choice, asio);
  EXPECT_EQ(asio.defaultSampleRate, 96000) << "an empty rate list keeps the rate";
}

}  // namespace interfaces_audio_choices_test
