// The system's table of multimedia MIDI calls: whatever devices the system
// lists can be named, a name no device has does not open, and the periodic
// timer ticks and stops.

#include <gtest/gtest.h>

#include <atomic>

#include "devices/midi/mme_midi_port.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {
namespace {

TEST(MidiDriverWin32Test, EveryListedDeviceHasANameAndTheListEnds) {
  MidiDriver& driver = SystemMidiDriver();
  for (const bool output : {false, true}) {
    const std::uint32_t count = driver.DeviceCount(output ? MidiDirection::Output : MidiDirection::Input);
    std::uint32_t index = 0;
    std::wstring name, deviceName;
    while (MmeMidiPort::GetDeviceName(driver, output, index, name, deviceName)) EXPECT_EQ(name, deviceName);
    EXPECT_EQ(index, count);
    EXPECT_TRUE(deviceName.empty());
  }
}

TEST(MidiDriverWin32Test, APortNamedLikeNoDeviceDoesNotOpen) {
  for (const std::int32_t direction : {MmeMidiPort::kInput, MmeMidiPort::kOutput}) {
    MmeMidiPort port(SystemMidiDriver(), direction, L"No Such MIDI Interface 7f3a");
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.DeviceName(), L"No Such MIDI Interface 7f3a");
  }
}

TEST(MidiDriverWin32Test, TheTimerTicksUntilItIsStopped) {
  MidiDriver& driver = SystemMidiDriver();
  std::atomic<int> ticks{0};
  ASSERT_TRUE(driver.StartTimer(
      driver.TimerResolution(), [](void* count) { ++*static_cast<std::atomic<int>*>(count); }, &ticks));
  EXPECT_TRUE(WaitUntil([&] { return ticks.load() >= 3; }));
  driver.StopTimer();
  const int stopped = ticks.load();
  SleepMilliseconds(30);
  EXPECT_EQ(ticks.load(), stopped);
}

}  // namespace
}  // namespace tarvik_test
