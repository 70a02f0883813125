#pragma once
// What tracks and the track structure ask of device mappings, presets and
// parameters. Those classes belong to the device model, which installs its
// answers with SetDeviceQueries; the base class answers as for a mapping
// without ports, channels or instance, and for presets and parameters of
// kind 0, so tracks work (without warnings) before the device model exists.

#include <cstdint>
#include <memory>
#include <string>

class DatabaseObject;
class PluginState;
class Track;

// Device mapping kinds.
namespace mapping_kind {
constexpr int kInterface = 0;
constexpr int kBus = 1;
constexpr int kPlugin = 2;
constexpr int kReWire = 3;
}  // namespace mapping_kind

// Channel layouts: the channel count in the top 8 bits, the speaker mask below.
namespace channel_layout {
constexpr std::uint32_t kMono = 0x1000000;
constexpr std::uint32_t kStereo = 0x2000003;
constexpr std::uint32_t kFrontPair = 0x3;
}  // namespace channel_layout

class DeviceQueries {
 public:
  virtual ~DeviceQueries() = default;

  // Device mappings.
  virtual int MappingKind(const DatabaseObject& map) const { return mapping_kind::kInterface; }
  // Interface index, bus number or plug-in instance number; -1 for none.
  virtual int InstanceIndex(const DatabaseObject& map) const { return -1; }
  virtual std::uint32_t InputLayout(const DatabaseObject& map) const { return 0; }
  virtual std::uint32_t OutputLayout(const DatabaseObject& map) const { return 0; }
  virtual bool HasAudioChannels(const DatabaseObject& map) const { return false; }
  virtual bool HasMidiInput(const DatabaseObject& map) const { return false; }
  virtual bool HasMidiOutput(const DatabaseObject& map) const { return false; }
  virtual bool IsAudioInputMapping(const DatabaseObject& map) const { return false; }
  virtual bool IsAudioOutputMapping(const DatabaseObject& map) const { return false; }
  virtual bool IsSameDevice(const DatabaseObject& a, const DatabaseObject& b) const { return &a == &b; }
  // The MIDI output port number (-1 without MIDI output) and channel 0..15.
  virtual int MidiOutputPort(const DatabaseObject& map) const { return -1; }
  virtual int MidiOutputChannel(const DatabaseObject& map) const { return 0; }
  virtual const DatabaseObject* Definition(const DatabaseObject& map) const { return nullptr; }
  virtual DatabaseObject* OwnPreset(const DatabaseObject& map) const { return nullptr; }

  // Presets: the kind (0 none, 1 plug-in program, 2..5 program change,
  // 6..9 library), and whether the enclosing plug-in preset is a local bank.
  virtual int PresetKind(const DatabaseObject& preset) const { return 0; }
  virtual bool IsInsideLocalBank(const DatabaseObject& preset) const { return false; }

  // Parameters: the kind (4 Level, 5 Pan, 6 Send).
  virtual int ParameterKind(const DatabaseObject& parameter) const { return 0; }
  // The name shown for a preset or parameter of a track; the object's own
  // name unless a loaded instance knows better.
  virtual std::wstring DisplayName(const Track& track, const DatabaseObject& object) const;

  // A track copy's own plug-in state. Until the device layer can copy
  // states, the copy shares the source's (states are replaced, never
  // edited in place).
  virtual std::shared_ptr<PluginState> CopyPluginState(const std::shared_ptr<PluginState>& state) const {
    return state;
  }

  // Derived tests.
  bool IsHostedDevice(const DatabaseObject& map) const {
    const int k = MappingKind(map);
    return k == mapping_kind::kPlugin || k == mapping_kind::kReWire;
  }
  bool IsBus(const DatabaseObject& map) const { return MappingKind(map) == mapping_kind::kBus; }
  bool IsBusWithAudioOutput(const DatabaseObject& map) const {
    return IsBus(map) && HasAudioChannels(map) && OutputLayout(map) != 0;
  }
};

// The installed queries (the base answers when none is installed).
const DeviceQueries& Devices() noexcept;
// Installs queries that outlive every use; null restores the base answers.
void SetDeviceQueries(const DeviceQueries* queries) noexcept;
