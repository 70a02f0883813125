#pragma once
// A port queue on output "Loop A" of the loopback driver with an input on
// the same device, so that what the pump hands the port can be read back
// as the bytes a device would receive.

#include <memory>
#include <vector>

#include "engine/midi/midi_output_pump.h"
#include "engine/midi/midi_port_queue.h"
#include "tests/devices/midi/midi_port_fixture.h"

namespace tarvik_test {

class MidiQueueLoopbackTest : public MidiPortTest {
 protected:
  MidiQueueLoopbackTest() {
    queue = std::make_unique<MidiPortQueue>(OpenPort(MmeMidiPort::kOutput, L"Loop A"));
    input = OpenPort(MmeMidiPort::kInput, L"Loop A");
  }

  // Engine time 0 is the port clock's `origin` ms.
  bool Pump(std::int64_t now) { return PumpPortQueue(*queue, now, std::int64_t(origin) * 1000); }

  // The bytes that reached the input, message by message.
  std::vector<std::vector<std::uint8_t>> Received() {
    std::vector<std::vector<std::uint8_t>> received;
    for (const auto& m : ReadAll(*input)) received.push_back(m.bytes);
    return received;
  }

  // Everything queued so far, pumped out and read back.
  std::vector<std::vector<std::uint8_t>> SendAll() {
    Pump(queue->LatestTime());
    driver.Run(std::uint32_t(queue->LatestTime() / 1000) + 20);
    return Received();
  }

  std::uint32_t origin = driver.nowMs;
  std::unique_ptr<MidiPortQueue> queue;
  std::unique_ptr<MmeMidiPort> input;
};

using Messages = std::vector<std::vector<std::uint8_t>>;

}  // namespace tarvik_test
