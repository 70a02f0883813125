#pragma once
// A Mackie surface on the loopback MIDI driver: what it sends leaves
// through an output port and is read back byte for byte, what the device
// sends arrives through an input port. An arrangement with tracks is there
// to show, and the engine link records the surface's requests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "devices/audio/audio_manager.h"
#include "devices/midi/mme_midi_port.h"
#include "devices/surfaces/mackie_control_surface.h"
#include "devices/surfaces/mme_surface_output.h"
#include "devices/surfaces/surface_bank_state.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "tests/devices/midi/loopback_midi_driver.h"
#include "tests/devices/midi/midi_port_fixture.h"
#include "tests/devices/surfaces/recording_engine_link.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

using MidiBytes = std::vector<std::uint8_t>;

class MackieSurfaceTest : public ArrangementTest {
 protected:
  MackieSurfaceTest() {
    SetTheAudioManager(&audio);
    driver.inputNames = {L"Loop A", L"Loop B"};
    driver.outputNames = {L"Loop A", L"Loop B"};
    output = std::make_unique<MmeMidiPort>(driver, MmeMidiPort::kOutput, L"Loop A");
    input = std::make_unique<MmeMidiPort>(driver, MmeMidiPort::kInput, L"Loop A");
    EXPECT_TRUE(output->Open());
    EXPECT_TRUE(input->Open());
    surfaceOutput = std::make_unique<MmeSurfaceOutput>(*output);
  }
  ~MackieSurfaceTest() override {
    surfaces.clear();
    Deliver();
    input.reset();
    output.reset();
    SetTheAudioManager(nullptr);
  }

  // A unit on "Loop A" sharing `bank` (a new bank when none).
  MackieControlSurface& MakeSurface(std::int32_t offset = 0, std::shared_ptr<SurfaceBankState> bank = nullptr) {
    if (bank == nullptr) bank = std::make_shared<SurfaceBankState>();
    surfaces.push_back(
        std::make_unique<MackieControlSurface>(SurfaceSettings{L"Loop A", L"Loop A", offset}, bank, engine));
    Deliver();
    return *surfaces.back();
  }

  static void Deliver() { SignalQueue::DeliverPending(); }

  // The engine plays the arrangement.
  void PlayArrangement() {
    engine.current = arrangement;
    engine.objectsChanged.Emit();
    Deliver();
  }

  // Stereo tracks at level 1 with gain and pan control, named A, B, ...
  std::vector<Track*> AddMixerTracks(int count) {
    if (stereo == nullptr) {
      stereo = MakeObject<DeviceMap>();
      stereo->SetAudioOutputChannels(token, 0x02000003, 0);
    }
    std::vector<Track*> tracks;
    for (int i = 0; i < count; ++i) {
      Track* t = Add(1);
      t->SetName(token, std::wstring(1, wchar_t(L'A' + i)));
      t->SetFaderControls(token, true, true, 0, -4800, 0);
      t->SetDeviceMap(token, stereo);
      tracks.push_back(t);
    }
    arrangement->RebuildTrackStructure(token);
    return tracks;
  }

  // What the device sends, through the loopback input, to the surface;
  // then one update.
  void FromDevice(const MidiBytes& bytes, MackieControlSurface* to = nullptr) {
    if (bytes.size() == 3 && bytes[0] != 0xF0) {
      driver.DeliverShort(0, bytes[0] | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16);
    } else {
      driver.DeliverLong(0, bytes);
    }
    MackieControlSurface& surface = to != nullptr ? *to : *surfaces.back();
    for (const ReadMessage& m : ReadAll(*input)) surface.ReceiveMidi(m.bytes.data(), std::uint32_t(m.bytes.size()));
    surface.Update();
    Deliver();
  }

  // Everything the surface sends now, message by message.
  std::vector<MidiBytes> Sent(MackieControlSurface* from = nullptr) {
    MackieControlSurface& surface = from != nullptr ? *from : *surfaces.back();
    const std::size_t before = driver.SentOn(0).size();
    surface.SendOutput(*surfaceOutput);
    output->CommitOutput();
    driver.Run(20);
    const auto& sent = driver.SentOn(0);
    std::vector<MidiBytes> messages;
    for (std::size_t i = before; i < sent.size(); ++i) messages.push_back(sent[i].bytes);
    ReadAll(*input);  // the loopback echo is not the device's
    return messages;
  }

  // The messages sent now that start with `status`.
  std::vector<MidiBytes> SentStartingWith(std::uint8_t status, MackieControlSurface* from = nullptr) {
    std::vector<MidiBytes> found;
    for (auto& m : Sent(from))
      if (m[0] == status) found.push_back(m);
    return found;
  }

  // The device identifies itself as model 0x14 and connects.
  void Connect(const MidiBytes& serial = {0, 1, 2, 3, 4, 5, 6}) {
    MidiBytes request = {0xF0, 0x00, 0x00, 0x66, 0x14, 0x01};
    request.insert(request.end(), serial.begin(), serial.end());
    request.insert(request.end(), {0x0A, 0x0B, 0x0C, 0x0D, 0xF7});
    FromDevice(request);
    MidiBytes confirm = {0xF0, 0x00, 0x00, 0x66, 0x14, 0x03};
    confirm.insert(confirm.end(), serial.begin(), serial.end());
    confirm.push_back(0xF7);
    FromDevice(confirm);
  }

  DeviceMap* stereo = nullptr;
  AudioManager audio;
  LoopbackMidiDriver driver;
  std::unique_ptr<MmeMidiPort> output;
  std::unique_ptr<MmeMidiPort> input;
  std::unique_ptr<MmeSurfaceOutput> surfaceOutput;
  RecordingEngineLink engine;
  std::vector<std::unique_ptr<MackieControlSurface>> surfaces;
};

}  // namespace tarvik_test
