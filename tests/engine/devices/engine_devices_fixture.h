#pragma once
// An engine device set on the loopback MIDI driver, with audio devices that
// fail on demand, a recorded failure message, and a MIDI input thread on a
// fake engine whose clock the test sets.

#include <memory>
#include <string>
#include <vector>

#include "engine/devices/control_surface_ports.h"
#include "engine/devices/engine_devices.h"
#include "engine/devices/midi_input_engine.h"
#include "engine/devices/midi_input_port.h"
#include "engine/devices/midi_input_thread.h"
#include "engine/midi/midi_port_queue.h"
#include "tests/devices/midi/midi_port_fixture.h"
#include "tests/engine/devices/loopback_device_sources.h"

namespace tarvik_test {

class FakeSurfacePorts final : public ControlSurfacePorts {
 public:
  std::wstring InputName(int slot) const override { return inputs[std::size_t(slot)]; }
  std::wstring OutputName(int slot) const override { return outputs[std::size_t(slot)]; }
  bool IsActive() const override { return active; }
  void PostReconnect() override { ++reconnects; }
  void OutputGoes(MmeMidiPort& port) override { gone.push_back(port.GetName()); }
  bool ReceiveMidi(const std::wstring&, const std::uint8_t* bytes, std::size_t length, bool) override {
    received.emplace_back(bytes, bytes + length);
    return consume;
  }
  void FlushOutput(MmeMidiPort&) override { ++flushes; }

  std::wstring inputs[kSlots];
  std::wstring outputs[kSlots];
  bool active = true;
  bool consume = false;
  int reconnects = 0;
  int flushes = 0;
  std::vector<std::wstring> gone;
  std::vector<std::vector<std::uint8_t>> received;
};

// Engine time 0 is the driver clock's `originMs`.
class FakeMidiInputEngine final : public MidiInputEngine {
 public:
  EngineClock::TimeAndFrames NowAndFrames() const noexcept override { return {now, frames}; }
  std::int64_t InputStampToEngineTime(std::int64_t stamp) const noexcept override {
    return stamp - std::int64_t(originMs) * 1000;
  }
  std::int64_t EngineToPortClock() const noexcept override { return std::int64_t(originMs) * 1000; }
  bool RenderedHorizonShort(std::int64_t at) const noexcept override { return at + 600000 >= renderedUntil; }
  void PostPlayCurrent() override { ++plays; }
  void PostStop() override { ++stops; }
  void WakeEngine() override { ++wakes; }

  std::uint32_t originMs = 0;
  std::int64_t now = 0;
  std::int64_t frames = 0;
  std::int64_t renderedUntil = 0;
  int plays = 0;
  int stops = 0;
  int wakes = 0;
};

class EngineDevicesTest : public MidiPortTest {
 protected:
  EngineDevicesTest() { engine.originMs = driver.nowMs; }

  void AddInput(const std::wstring& name, bool remoteTransport = false, std::uint8_t mmcId = 0x7F) {
    MidiInputEntry entry;
    entry.name = name;
    entry.ignoreDriverStamps = false;  // stamps in the driver's milliseconds
    entry.remoteTransport = remoteTransport;
    entry.mmcDeviceId = mmcId;
    devices.settings.midiInputs.push_back(entry);
  }
  void AddOutput(const std::wstring& name) {
    MidiOutputEntry entry;
    entry.name = name;
    devices.settings.midiOutputs.push_back(entry);
  }

  // Delivers bytes on loopback input `device` as one long buffer.
  void Deliver(std::uint32_t device, const std::vector<std::uint8_t>& bytes) { driver.DeliverLong(device, bytes); }

  // The messages that reached a listening input, dropping their stamps.
  static std::vector<std::vector<std::uint8_t>> Received(MmeMidiPort& listener) {
    std::vector<std::vector<std::uint8_t>> received;
    for (const auto& m : ReadAll(listener)) received.push_back(m.bytes);
    return received;
  }

  LoopbackDeviceSources sources{driver};
  FakeSurfacePorts surfaces;
  EngineDevices devices{sources, &surfaces};
  FakeMidiInputEngine engine;
};

using MidiBytesList = std::vector<std::vector<std::uint8_t>>;

}  // namespace tarvik_test
