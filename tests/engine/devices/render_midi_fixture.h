#pragma once
// A render core playing an arrangement over an engine device set on the
// loopback driver: MIDI input "Loop A" and output "Loop B", with a listener
// on input "Loop B" that receives what the output port sends.

#include <memory>

#include "devices/audio/audio_manager.h"
#include "engine/midi/midi_output_pump.h"
#include "engine/playback/render/render_core.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"
#include "tests/engine/devices/engine_devices_fixture.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

inline std::int64_t gRenderMidiClockMs = 0;
inline std::int64_t RenderMidiClock() noexcept { return gRenderMidiClockMs; }

// The render core with its note-off slot open to the tests.
class RenderMidiCore : public RenderCore {
 public:
  RenderMidiCore() : RenderCore(&RenderMidiClock) {}
  using RenderCore::SendPendingNoteOff;
  // A device record of the routing, as a build makes one for an armed
  // track's hosted device.
  DeviceRecord& AddDeviceRecord(HostedDevice& device, Track& track) {
    auto* record = new DeviceRecord(&device);
    record->track.Set(&track);
    deviceRecords_.PushBack(record);
    return *record;
  }
};

class RenderMidiTest : public ArrangementTest {
 protected:
  RenderMidiTest() {
    gRenderMidiClockMs = 0;
    SetTheAudioManager(&manager);
    driver.inputNames = {L"Loop A", L"Loop B"};
    driver.outputNames = {L"Loop A", L"Loop B"};
    UseMidiPorts(devices.settings, L"Loop A", L"Loop B");
    devices.Open();
    listener = std::make_unique<MmeMidiPort>(driver, MmeMidiPort::kInput, L"Loop B");
    listener->Open();
    core.OpenDevices(token, &devices, 44100);
    core.SetObject(token, arrangement);
  }
  ~RenderMidiTest() override {
    core.Close(token);
    listener.reset();
    devices.CloseAll();
    SetTheAudioManager(nullptr);
  }

  // A mapping that plays through "Loop B" on a channel (and takes "Loop A"
  // when `input`).
  DeviceMap* OutputMapping(std::uint8_t channel, bool input = false, bool thru = false) {
    auto* map = MakeObject<DeviceMap>();
    map->SetMidiOutputPort(token, L"Loop B");
    map->SetMidiOutputChannel(token, channel);
    if (input) {
      map->SetMidiInputPort(token, L"Loop A");
      map->SetMidiInputFilter(token, false, 0, thru);
    }
    return map;
  }
  DeviceMap* InputMapping(bool filterOnChannel = false, std::uint8_t channel = 0) {
    auto* map = MakeObject<DeviceMap>();
    map->SetMidiInputPort(token, L"Loop A");
    map->SetMidiInputFilter(token, filterOnChannel, channel, false);
    return map;
  }
  Track* TrackOn(DeviceMap* mapping) {
    Track* t = Add(0);
    t->SetDeviceMap(token, mapping);
    return t;
  }

  // The records a test player holds go back to the core's stocks, as the
  // players' release would give them.
  void GiveBackRecords(EventPlayer& player) {
    while (NoteOffRecord* r = player.pendingNoteOffs.First()) {
      player.pendingNoteOffs.Unlink(r);
      core.FreeNoteOffs().Give(r);
    }
    while (SentControllerRecord* r = player.sentControllers.First()) {
      player.sentControllers.Unlink(r);
      core.FreeControllers().Give(r);
    }
  }

  MidiInputPort& Input() { return *devices.MidiInputs()[0]; }
  MidiPortQueue& Output() { return *devices.MidiOutputs()[0]; }

  // What the output queue holds now, pumped and read back.
  MidiBytesList Sent() {
    PumpPortQueue(Output(), Output().LatestTime() + 1000000, std::int64_t(driver.nowMs) * 1000);
    driver.Run(std::uint32_t(Output().LatestTime() / 1000) + 20);
    MidiBytesList received;
    for (const auto& m : ReadAll(*listener)) received.push_back(m.bytes);
    return received;
  }

  AudioManager manager;
  LoopbackMidiDriver driver;
  LoopbackDeviceSources sources{driver};
  EngineDevices devices{sources};
  std::unique_ptr<MmeMidiPort> listener;
  RenderMidiCore core;
};

}  // namespace tarvik_test
