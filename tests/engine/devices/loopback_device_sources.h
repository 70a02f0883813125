#pragma once
// Sources of an engine device set for tests, fuzz targets and benchmarks:
// MIDI ports on the loopback driver, audio devices that exist only when
// named (fake devices), and the failure messages kept.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/devices/engine_device_sources.h"
#include "engine/settings/interface_settings.h"
#include "tests/devices/audio/fake_audio_device.h"
#include "tests/devices/midi/loopback_midi_driver.h"

namespace tarvik_test {

class LoopbackDeviceSources final : public EngineDeviceSources {
 public:
  explicit LoopbackDeviceSources(LoopbackMidiDriver& driver) : driver_(driver) {}

  std::unique_ptr<MmeMidiPort> MakeMidiPort(std::int32_t direction, const std::wstring& name) override {
    return std::make_unique<MmeMidiPort>(driver_, direction, name);
  }
  std::unique_ptr<AudioDevice> MakeAudioDevice(const std::wstring& name) override {
    auto it = audio.find(name);
    if (it == audio.end()) return nullptr;
    const AudioSpec& spec = it->second;
    return std::make_unique<FakeAudioDevice>(name, spec.kind, spec.inputs, spec.outputs, spec.frames);
  }
  void ReportFailure(const std::wstring& message) override { reported.push_back(message); }

  struct AudioSpec {
    AudioDeviceKind kind = AudioDeviceKind::Mme;
    std::int32_t inputs = 0;
    std::int32_t outputs = 2;
    std::int32_t frames = 256;
  };
  // The audio interfaces that exist, by name.
  std::map<std::wstring, AudioSpec> audio;
  std::vector<std::wstring> reported;

 private:
  LoopbackMidiDriver& driver_;
};

// Settings with one MIDI input and one MIDI output of these names, stamps
// taken from the driver.
inline void UseMidiPorts(InterfaceSettings& settings, const std::wstring& input, const std::wstring& output) {
  MidiInputEntry in;
  in.name = input;
  in.ignoreDriverStamps = false;
  settings.midiInputs = {in};
  MidiOutputEntry out;
  out.name = output;
  settings.midiOutputs = {out};
}

}  // namespace tarvik_test
