#pragma once
// Ports on a loopback driver, with an audio manager whose status report
// takes the ports' error texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/audio/audio_manager.h"
#include "devices/midi/mme_midi_port.h"
#include "tests/devices/midi/loopback_midi_driver.h"

namespace tarvik_test {

struct ReadMessage {
  std::int64_t stamp;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const ReadMessage&, const ReadMessage&) = default;
};

inline std::vector<ReadMessage> ReadAll(MmeMidiPort& port) {
  std::vector<ReadMessage> read;
  std::uint8_t buffer[MidiInputRings::kReadChunk];
  std::int64_t stamp = 0;
  while (const std::uint32_t n = port.ReadInput(stamp, buffer)) read.push_back({stamp, {buffer, buffer + n}});
  return read;
}

inline std::unique_ptr<std::uint8_t[]> Bytes(const std::vector<std::uint8_t>& bytes) {
  auto data = std::make_unique<std::uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data.get());
  return data;
}

class MidiPortTest : public ::testing::Test {
 protected:
  MidiPortTest() {
    SetTheAudioManager(&manager);
    driver.inputNames = {L"Loop A", L"Loop B"};
    driver.outputNames = {L"Loop A", L"Loop B"};
  }
  ~MidiPortTest() override { SetTheAudioManager(nullptr); }

  std::unique_ptr<MmeMidiPort> OpenPort(std::int32_t direction, const std::wstring& name) {
    auto port = std::make_unique<MmeMidiPort>(driver, direction, name);
    EXPECT_TRUE(port->Open());
    return port;
  }

  std::wstring LastError() { return manager.report.MidiError(); }

  AudioManager manager;
  LoopbackMidiDriver driver;
};

}  // namespace tarvik_test
