/*
 * Runs an AudioManager against a fake wave driver and a hand-filled ASIO list and checks what its
 * enumerations return. The fixture fills the fake driver, lets Init build the lists from it, and
 * can then swap in lists of its own. Its helpers step an index through the manager until it
 * answers false, so the tests compare whole vectors. Later tests change the ASIO entries through
 * PublishDetails, the last one from a second thread while the main thread enumerates.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_list.h"
#include "engine/meters/level_meter.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/test_interface_list.h"

using tarvik_test::FakeWaveDriver;
using tarvik_test::TestInterfaceList;

namespace {

// A manager with MME devices "Mic [Input]" (2 channels), "Out [Output]"
// (4 channels, 44100 and 48000 Hz) and, when asked, an ASIO list holding
// "Card" and a driver that shares the MME output's name.
struct ManagerFixture {
  // The driver's devices are in place before Init, so the MME list is built from a filled driver.
  // With withAsio, SetLists then replaces both lists that Init made.
  explicit ManagerFixture(bool withAsio = false) {
    driver.inputs = {FakeWaveDriver::Device{L"Mic", 2, false, nullptr}};
    driver.outputs = {FakeWaveDriver::Device{L"Out", 4, false, [](const WaveFormat& f) {
                                               return f.rate == 44100 || f.rate == 48000;
                                             }}};
    manager.Init(kInitAsioDrivers | kInitMmeDevices, nullptr, nullptr, driver, &asioHost);
    if (withAsio) {
      auto asio = std::make_unique<TestInterfaceList>();
      asio->entries = {{L"Card", {L"In L", L"In R"}, {L"Main L", L"Main R", L"Aux"}, {44100, 96000}, {L"Internal", L"SPDIF"}},
                       {L"Out [Output]", {}, {L"X"}, {48000}, {}}};
      // The raw pointer is taken before the move hands the list to the manager. Tests edit the
      // entries through it, and it is valid as long as the manager keeps this list.
      asioList = asio.get();
      manager.SetLists(std::move(asio), std::make_unique<MmeDeviceList>(driver, AudioManager::StandardRates()));
    }
  }

  struct Channel {
    bool isInput;
    std::int32_t number;
    std::wstring name;
    friend bool operator==(const Channel&, const Channel&) = default;
  };
  std::vector<Channel> Channels(const std::wstring& name) {
    std::vector<Channel> all;
    std::int32_t index = 0;
    Channel c;
    while (manager.EnumerateChannels(name, index, c.isInput, c.number, c.name)) {
      all.push_back(c);
      // The manager moves index on by one per channel, counting inputs and outputs together, so it
      // must equal the number collected so far.
      EXPECT_EQ(index, std::int32_t(all.size()));
    }
    return all;
  }
  std::vector<std::int32_t> RatesOf(const std::wstring& name) {
    std::vector<std::int32_t> rates;
    std::int32_t index = 0, rate = 0;
    while (manager.EnumerateSampleRates(name, index, rate)) rates.push_back(rate);
    return rates;
  }

  FakeWaveDriver driver;
  // A machine without ASIO drivers.
  AsioHost asioHost{NoAsioDriverRegistry()};
  AudioManager manager;
  TestInterfaceList* asioList = nullptr;
};

}  // namespace

TEST(AudioManager, InitBuildsBothListsAndSetsTheMeterWindow) {
  // Starting from a value other than the expected 2756 shows that building the fixture, and with
  // it Init, sets the window.
  SetRmsWindowLength(100);
  ManagerFixture f;
  EXPECT_EQ(AudioManager::StandardRates(), (std::vector<std::int32_t>{32000, 44100, 48000, 88200, 96000, 176400, 192000}));
  ASSERT_NE(f.manager.MmeDevices(), nullptr);
  EXPECT_EQ(f.manager.MmeDevices()->Count(), 2);
  ASSERT_NE(f.manager.AsioDriverListOrNull(), nullptr);
  EXPECT_EQ(f.manager.AsioDrivers(), f.manager.AsioDriverListOrNull());
  // Asking for ASIO drivers on a machine that has none gives an empty list, not null. Null is what
  // the manager below gives, which is initialised with no flags.
  EXPECT_EQ(f.manager.AsioDriverListOrNull()->Count(), 0);
  EXPECT_EQ(RmsWindowLength(), 2756);
  EXPECT_EQ(OpenMidiPortCount(), 0);
  EXPECT_FALSE(f.manager.LogsCalls());

  AudioManager bare;
  bare.Init(0, nullptr, nullptr, f.driver);
  EXPECT_EQ(bare.MmeDevices(), nullptr);
  EXPECT_EQ(bare.AsioDrivers(), nullptr);
  std::int32_t index = 0, rate = 0;
  EXPECT_FALSE(bare.EnumerateSampleRates(L"Out [Output]", index, rate));
}

TEST(AudioManager, MmeChannelsCountFromZeroInTheirDirectionAndCarryThePlainName) {
  ManagerFixture f;
  using C = ManagerFixture::Channel;
  EXPECT_EQ(f.Channels(L"Out [Output]"),
            (std::vector<C>{{false, 0, L"Out"}, {false, 1, L"Out"}, {false, 2, L"Out"}, {false, 3, L"Out"}}));
  EXPECT_EQ(f.Channels(L"Mic [Input]"), (std::vector<C>{{true, 0, L"Mic"}, {true, 1, L"Mic"}}));
  EXPECT_EQ(f.RatesOf(L"Out [Output]"), (std::vector<std::int32_t>{44100, 48000}));
  std::int32_t index = 0;
  std::wstring source;
  EXPECT_FALSE(f.manager.EnumerateClockSources(L"Out [Output]", index, source));
  EXPECT_TRUE(f.Channels(L"Unknown").empty());
  EXPECT_TRUE(f.Channels(L"Unknown").empty());  // also from the cache
  EXPECT_TRUE(f.RatesOf(L"out [output]").empty());
}

TEST(AudioManager, AsioComesFirstAndListsInputsThenOutputs) {
  ManagerFixture f(true);
  using C = ManagerFixture::Channel;
  EXPECT_EQ(f.Channels(L"Card"), (std::vector<C>{{true, 0, L"In L"},
                                                 {true, 1, L"In R"},
                                                 {false, 0, L"Main L"},
                                                 {false, 1, L"Main R"},
                                                 {false, 2, L"Aux"}}));
  // The name both lists know is the ASIO driver.
  EXPECT_EQ(f.Channels(L"Out [Output]"), (std::vector<C>{{false, 0, L"X"}}));
  // The MME output of that name would give 44100 and 48000. Getting 48000 alone shows that the two
  // entries are not merged.
  EXPECT_EQ(f.RatesOf(L"Out [Output]"), (std::vector<std::int32_t>{48000}));
  std::vector<std::wstring> sources;
  std::int32_t index = 0;
  std::wstring source;
  while (f.manager.EnumerateClockSources(L"Card", index, source)) sources.push_back(source);
  EXPECT_EQ(sources, (std::vector<std::wstring>{L"Internal", L"SPDIF"}));
}

TEST(AudioManager, PublishedDetailsAreSeenByTheNextEnumeration) {
  ManagerFixture f(true);
  // This first pass, 2 inputs and 3 outputs, lets the manager see the old details. Once three
  // inputs are published the count must be 3 + 3 = 6, with C as the last input at position 2.
  ASSERT_EQ(f.Channels(L"Card").size(), 5u);
  f.manager.PublishDetails([&] { f.asioList->entries[0].inputNames = {L"A", L"B", L"C"}; });
  const auto channels = f.Channels(L"Card");
  ASSERT_EQ(channels.size(), 6u);
  EXPECT_EQ(channels[2].name, L"C");
  EXPECT_TRUE(f.manager.DeviceInfoChanged.IsQueued());
}

TEST(AudioManager, EnumerationsNeverReadDetailsWhileAnotherThreadRewritesThem) {
  ManagerFixture f(true);
  std::atomic<bool> stop{false};
  // The engine thread rewrites the driver's channel names again and again
  // (new, longer strings each time) while the GUI thread enumerates them.
  std::thread engine([&] {
    for (int round = 0; !stop.load(); ++round) {
      f.manager.PublishDetails([&] {
        auto& entry = f.asioList->entries[0];
        // Sizes vary with the round: 2 to 8 names of 20 to 69 characters, and 1 to 5 rates.
        const std::size_t count = 2 + std::size_t(round % 7);
        entry.inputNames.assign(count, std::wstring(std::size_t(20 + round % 50), L'x'));
        entry.rates.assign(std::size_t(1 + round % 5), 44100);
      });
    }
  });
  for (int pass = 0; pass < 3000; ++pass) {
    for (const auto& c : f.Channels(L"Card")) ASSERT_FALSE(c.name.empty());
    // Before the first publish the list still holds 96000, so both rates are allowed. No counts
    // are checked, as they depend on how far the engine thread has come.
    for (auto rate : f.RatesOf(L"Card")) ASSERT_TRUE(rate == 44100 || rate == 96000);
  }
  stop = true;
  engine.join();
}
