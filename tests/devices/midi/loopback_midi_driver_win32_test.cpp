// The loopback MIDI driver of the Wine test prefixes, through the system's
// WinMM calls and the program's own ports: it lists its two cables each
// way, and what an output sends arrives at the inputs of its cable only,
// as from a device's cable: short messages, SysEx longer than one input
// buffer, and channel messages in running status inside a long message
// one by one. It runs in a prefix the driver is installed in
// (run_loopback_driver.sh); elsewhere it is skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "devices/audio/audio_manager.h"
#include "devices/midi/mme_midi_port.h"
#include "tests/devices/midi/midi_port_fixture.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {
namespace {

std::vector<std::wstring> DeviceNames(bool isOutput) {
  std::vector<std::wstring> names;
  std::uint32_t index = 0;
  std::wstring name, deviceName;
  while (MmeMidiPort::GetDeviceName(SystemMidiDriver(), isOutput, index, name, deviceName)) names.push_back(name);
  return names;
}

TEST(LoopbackMidiDriverTest, CarriesShortMessagesAndSysExToTheInputsOfItsCableOnly) {
  if (std::getenv("TARVIK_LOOPBACK_MIDI") == nullptr) GTEST_SKIP() << "runs where the driver is installed";
  AudioManager manager;
  SetTheAudioManager(&manager);
  const std::vector<std::wstring> cables = {L"Tarvik Loopback 1", L"Tarvik Loopback 2"};
  EXPECT_EQ(DeviceNames(false), cables);
  EXPECT_EQ(DeviceNames(true), cables);
  {
    MmeMidiPort output(SystemMidiDriver(), MmeMidiPort::kOutput, cables[0]);
    MmeMidiPort input(SystemMidiDriver(), MmeMidiPort::kInput, cables[0]);
    MmeMidiPort other(SystemMidiDriver(), MmeMidiPort::kInput, cables[1]);
    ASSERT_TRUE(output.Open());
    ASSERT_TRUE(input.Open());
    ASSERT_TRUE(other.Open());

    std::vector<std::uint8_t> sysex(1200);
    for (std::size_t i = 0; i < sysex.size(); ++i) sysex[i] = std::uint8_t(i % 0x7F);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    const std::vector<std::uint8_t> running = {0x90, 62, 1, 64, 2};
    EXPECT_TRUE(output.QueueShortMessage(0, 0x90, 60, 100));
    EXPECT_TRUE(output.QueueSysEx(0, Bytes(sysex), std::uint32_t(sysex.size())));
    EXPECT_TRUE(output.QueueSysEx(0, Bytes(running), std::uint32_t(running.size())));
    EXPECT_TRUE(output.CommitOutput());

    std::vector<std::vector<std::uint8_t>> shorts;
    std::vector<std::uint8_t> received;
    EXPECT_TRUE(WaitUntil([&] {
      for (const ReadMessage& m : ReadAll(input)) {
        auto& into = m.bytes.front() == 0xF0 || m.bytes.front() < 0x80 ? received : shorts.emplace_back();
        into.insert(into.end(), m.bytes.begin(), m.bytes.end());
      }
      return shorts.size() >= 3;
    }));
    EXPECT_EQ(shorts, (std::vector<std::vector<std::uint8_t>>{{0x90, 60, 100}, {0x90, 62, 1}, {0x90, 64, 2}}));
    EXPECT_EQ(received, sysex) << "the SysEx whole, across input buffers";
    SleepMilliseconds(50);
    EXPECT_TRUE(ReadAll(other).empty()) << "the other cable hears nothing";
  }
  SetTheAudioManager(nullptr);
}

}  // namespace
}  // namespace tarvik_test
