#include <gtest/gtest.h>

#include "devices/audio/asio/asio_calls.h"
#include "tests/devices/asio/asio_fixture.h"

using tarvik_test::AsioFixture;
using tarvik_test::kTestDriverName;

namespace {

using Lines = std::vector<std::string>;

// Names only; the driver of index `unreadable` has no readable name.
class NamesOnly final : public AsioDriverRegistry {
 public:
  NamesOnly(std::int32_t count, std::int32_t unreadable) : count_(count), unreadable_(unreadable) {}
  std::int32_t Count() override { return count_; }
  bool Name(std::int32_t index, std::size_t room, std::string& name) override {
    if (index == unreadable_) return false;
    name = "Driver " + std::to_string(index);
    return room > name.size();
  }
  AsioDriver* Create(const std::string&) override { return nullptr; }

 private:
  std::int32_t count_, unreadable_;
};

}  // namespace

TEST(AsioDriverList, ListsTheInstalledDriversByExactNameAndTracesTheRegistry) {
  AsioFixture f({kTestDriverName, "Tarvik Test ASIO 2"});
  ASSERT_TRUE(f.driver.Ready());
  AsioDriverList& list = f.List();
  ASSERT_EQ(list.Count(), 2);
  std::wstring name;
  std::int32_t inputs = -1, outputs = -1;
  EXPECT_EQ(list.FindDriver(L"Tarvik Test ASIO 2", &name, &inputs, &outputs), 1);
  EXPECT_EQ(name, L"Tarvik Test ASIO 2");
  EXPECT_EQ(inputs, 0);  // no details before a device of the driver is initialised
  EXPECT_EQ(outputs, 0);
  EXPECT_EQ(list.FindDriver(L"Tarvik Test ASIO"), 0);
  EXPECT_EQ(list.FindDriver(L"tarvik test asio"), -1);
  EXPECT_EQ(list.FindDriver(L"Tarvik Test"), -1);
  EXPECT_EQ(f.Trace(), (Lines{"asioGetNumDev() -> 2", "asioGetDriverName(0) -> 0, name='Tarvik Test ASIO'",
                              "asioGetDriverName(1) -> 0, name='Tarvik Test ASIO 2'"}));
}

TEST(AsioDriverList, TakesTheFirst64DriversAndSkipsNamesThatCannotBeRead) {
  NamesOnly registry(70, 3);
  AsioHost host(registry);
  AsioDriverList list(host, AsioTrace(), AudioManager::StandardRates());
  ASSERT_EQ(list.Count(), 63);
  EXPECT_EQ(list.Entry(2).name, L"Driver 2");
  EXPECT_EQ(list.Entry(3).name, L"Driver 4");
  EXPECT_EQ(list.Entry(62).name, L"Driver 63");
}

TEST(AsioDriverList, ReadsDetailsOnceWithNumberedNamesForUnnamedChannels) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.inputs = 2;
  s.outputs = 4;
  s.failingChannelInfo = 2 + 1;  // output 1
  s.rateCount = 3;
  s.rates[0] = 96000.0;
  s.rates[1] = 44100.0;
  s.rates[2] = 12345.0;
  s.clockCount = 2;
  f.driver.Configure(s);
  // The entry changes only when the new details are swapped in whole.
  int published = 0;
  AsioDriverList* seen = nullptr;
  AsioDriverList publishing(*f.host, AsioTrace(f.log), AudioManager::StandardRates(),
                            [&](const std::function<void()>& swap) {
                              ++published;
                              EXPECT_FALSE(seen->Entry(0).HasDetails());
                              swap();
                              EXPECT_TRUE(seen->Entry(0).HasDetails());
                            });
  seen = &publishing;
  AsioDriver* driver = f.host->Load(kTestDriverName);
  ASSERT_NE(driver, nullptr);
  const AsioCalls calls(driver, publishing.Trace());
  AsioDriverInfo info;
  ASSERT_EQ(calls.Init(info), kAsioOk);
  const std::size_t listed = f.Trace().size();
  publishing.ReadDriverDetails(0, calls);
  publishing.ReadDriverDetails(0, calls);
  publishing.ReadDriverDetails(5, calls);
  EXPECT_EQ(published, 1);

  const AsioDriverDetails& d = publishing.Entry(0).details;
  EXPECT_EQ(d.inputs, 2);
  EXPECT_EQ(d.outputs, 4);
  EXPECT_EQ(d.channelNames,
            (std::vector<std::wstring>{L"Test In 1", L"Test In 2", L"Test Out 1", L"Output 2", L"Test Out 3",
                                       L"Test Out 4"}));
  EXPECT_EQ(publishing.ChannelName(0, false, 1), L"Output 2");
  EXPECT_EQ(d.rates, (std::vector<std::int32_t>{44100, 96000}));
  EXPECT_EQ(d.clockSources, (std::vector<std::wstring>{L"Internal", L"External 1"}));
  const Lines trace = f.Trace();
  EXPECT_EQ(Lines(trace.begin() + std::ptrdiff_t(listed), trace.end()),
            (Lines{"ASIOGetChannels() -> 0, numInputChannels=2, numOutputChannels=4",
                   "ASIOGetChannelInfo(0, input) -> 0, name='Test In 1'",
                   "ASIOGetChannelInfo(1, input) -> 0, name='Test In 2'",
                   "ASIOGetChannelInfo(0, output) -> 0, name='Test Out 1'",
                   "ASIOGetChannelInfo(1, output) -> -1000, name=''",
                   "ASIOGetChannelInfo(2, output) -> 0, name='Test Out 3'",
                   "ASIOGetChannelInfo(3, output) -> 0, name='Test Out 4'", "ASIOCanSampleRate(44100) -> 0",
                   "ASIOCanSampleRate(96000) -> 0", "ASIOGetClockSources() -> 0, numSources=2"}));
  EXPECT_TRUE(f.host->Unload(driver));
}

TEST(AsioDriverList, ADriverWithoutChannelCountsKeepsAnEntryWithoutDetails) {
  AsioFixture f;
  ASSERT_TRUE(f.driver.Ready());
  TestAsioDriverSettings s;
  s.channelsError = kAsioHardwareMalfunction;
  f.driver.Configure(s);
  int published = 0;
  AsioDriverList list(*f.host, AsioTrace(), AudioManager::StandardRates(),
                      [&](const std::function<void()>& swap) {
                        ++published;
                        swap();
                      });
  AsioDriver* driver = f.host->Load(kTestDriverName);
  ASSERT_NE(driver, nullptr);
  list.ReadDriverDetails(0, AsioCalls(driver, AsioTrace()));
  EXPECT_EQ(published, 1);  // the readers refresh all the same
  EXPECT_FALSE(list.Entry(0).HasDetails());
  EXPECT_TRUE(list.Entry(0).details.channelNames.empty());
  EXPECT_TRUE(f.host->Unload(driver));
}
