#pragma once
// A device mapping binds a device definition to something concrete on this
// computer: interface ports (MIDI ports, an audio interface with channel
// layouts), a mixer bus, a plug-in file or a ReWire device, with the MIDI
// options of the connection. Tracks play through mappings.

#include <cstdint>
#include <string>

#include "model/devices/channel_layout.h"
#include "model/objects/database_object.h"

class DeviceDefinition;
class Preset;

enum class DeviceMapKind : std::uint8_t { Interface = 0, Bus = 1, PluginFile = 2, ReWire = 3 };


class DeviceMap : public DatabaseObject {
 public:
  DeviceMap();
  DeviceMap(const DeviceMap& source);

  // Points the mapping at its definition's copy when both were copied in
  // the same pass.
  void RelinkAfterCopy(LockToken& token) override;
  // By capability, first match: MIDI input, audio input, audio output, bus
  // (with or without an output layout), ReWire input; else the device by
  // instrument and missing.
  const Bitmap* GetIcon(int variant) const override;

  // Setters: equal values return at once; a change updates the derived
  // flags where they depend on it, marks the mapping modified and emits
  // MappingChanged (which delivers Changed too).
  void SetDeviceDefinition(LockToken& token, DeviceDefinition* definition);
  void DisableMidiInput(LockToken& token);
  void EnableMidiInput(LockToken& token);  // any available input port
  void SetMidiInputPort(LockToken& token, const std::wstring& name);
  void DisableMidiOutput(LockToken& token);
  void EnableMidiOutput(LockToken& token);
  void SetMidiOutputPort(LockToken& token, const std::wstring& name);
  void EnableAudio(LockToken& token);
  void DisableAudio(LockToken& token);
  // These four also set the kind.
  void SetInterfaceIndex(LockToken& token, std::int32_t index);
  void SetBusIndex(LockToken& token, std::int32_t index);
  void SetPluginFile(LockToken& token, const std::wstring& path, std::int32_t pluginId, std::int32_t index);
  void SetReWireDevice(LockToken& token, const std::wstring& name);
  void SetMidiInputFilter(LockToken& token, bool filterOnChannel, std::uint8_t channel, bool thru);
  void SetInputTranspose(LockToken& token, std::int8_t semitones);
  void SetMidiOutputChannel(LockToken& token, std::uint8_t channel);
  void SetInstrument(LockToken& token, bool on);
  void SetAudioInputChannels(LockToken& token, ChannelLayout layout, std::uint16_t firstChannel);
  void SetAudioOutputChannels(LockToken& token, ChannelLayout layout, std::uint16_t firstChannel);

  // Fields without setters: the mapping dialog, the instance loader and the
  // file reader store them and notify themselves.
  bool useGenericEditor = false;
  std::uint8_t sysExDeviceId = 127;  // 127 = all
  std::uint8_t sysExVariable1 = 0;
  std::uint8_t sysExVariable2 = 0;

  void UpdateCapabilities();
  // The same device instance, the same kind of device, the same mapping.
  bool IsSameDevice(const DeviceMap& other) const;
  bool IsSameDeviceType(const DeviceMap& other) const;
  bool IsSameMapping(const DeviceMap& other) const;
  // The local bank of a plug-in or ReWire mapping's definition (or its first
  // program preset); null otherwise.
  Preset* FindLocalBankPreset() const;
  bool IsBusWithAudioOutput() const noexcept {
    return kind_ == DeviceMapKind::Bus && hasAudioChannels_ && outputLayout_ != 0;
  }

  // Getters.
  DeviceDefinition* GetDeviceDefinition() const noexcept;
  DeviceMapKind GetKind() const noexcept { return kind_; }
  bool IsBus() const noexcept { return kind_ == DeviceMapKind::Bus; }
  bool IsPluginOrReWire() const noexcept { return pluginOrReWire_; }
  const std::wstring& GetMidiInputPort() const noexcept { return midiInputPort_; }
  const std::wstring& GetMidiOutputPort() const noexcept { return midiOutputPort_; }
  const std::wstring& GetDevicePath() const noexcept { return devicePath_; }
  const std::wstring& GetPluginFileName() const noexcept { return pluginFileName_; }
  std::int32_t GetPluginId() const noexcept { return pluginId_; }
  bool TakesAnyMidiInput() const noexcept { return anyMidiInput_; }
  bool TakesAnyMidiOutput() const noexcept { return anyMidiOutput_; }
  bool UsesAudioInterface() const noexcept { return audioInterface_; }
  std::int32_t GetIndex() const noexcept { return index_; }
  bool FiltersOnChannel() const noexcept { return filterOnChannel_; }
  bool IsThru() const noexcept { return thru_; }
  std::uint8_t GetInputChannel() const noexcept { return inputChannel_; }
  std::int8_t GetInputTranspose() const noexcept { return inputTranspose_; }
  std::uint8_t GetReWireBus() const noexcept { return reWireBus_; }
  void StoreReWireBus(std::uint8_t bus) noexcept { reWireBus_ = bus; }
  std::uint8_t GetOutputChannel() const noexcept { return outputChannel_; }
  bool IsInstrument() const noexcept { return instrument_; }
  ChannelLayout GetInputLayout() const noexcept { return inputLayout_; }
  std::uint16_t GetFirstInputChannel() const noexcept { return firstInputChannel_; }
  ChannelLayout GetOutputLayout() const noexcept { return outputLayout_; }
  std::uint16_t GetFirstOutputChannel() const noexcept { return firstOutputChannel_; }
  bool HasMidiInput() const noexcept { return hasMidiInput_; }
  bool HasMidiOutput() const noexcept { return hasMidiOutput_; }
  bool UsesAudio() const noexcept { return usesAudio_; }
  bool HasAudioChannels() const noexcept { return hasAudioChannels_; }
  bool IsMidiInputMap() const noexcept { return midiInputMap_; }
  bool IsAudioInputMap() const noexcept { return audioInputMap_; }
  bool IsAudioOutputMap() const noexcept { return audioOutputMap_; }

  Signal MappingChanged;

 private:
  void Notify(LockToken& token, bool capabilitiesChanged);
  void SetMissingFlag(bool on);
  void LeavePluginKind();
  void SetPortState(LockToken& token, bool& any, std::wstring& port, bool wantAny, const std::wstring& name);
  void SetKindAndIndex(LockToken& token, DeviceMapKind kind, std::int32_t index);
  bool SameChannels(const DeviceMap& other) const noexcept;

  ObjectRef definition_{true};
  std::wstring midiInputPort_;
  std::wstring midiOutputPort_;
  std::wstring devicePath_;
  std::wstring pluginFileName_;
  std::int32_t pluginId_ = 0;
  DeviceMapKind kind_ = DeviceMapKind::Interface;
  bool anyMidiInput_ = false;
  bool anyMidiOutput_ = false;
  bool audioInterface_ = false;
  std::int32_t index_ = -1;
  bool filterOnChannel_ = false;
  bool thru_ = false;
  std::uint8_t inputChannel_ = 0;
  std::int8_t inputTranspose_ = 0;
  std::uint8_t reWireBus_ = 0;
  std::uint8_t outputChannel_ = 0;
  bool instrument_ = false;
  ChannelLayout inputLayout_ = 0;
  std::uint16_t firstInputChannel_ = 0;
  ChannelLayout outputLayout_ = 0;
  std::uint16_t firstOutputChannel_ = 0;
  bool hasMidiInput_ = false;
  bool hasMidiOutput_ = false;
  bool usesAudio_ = false;
  bool pluginOrReWire_ = false;
  bool hasAudioChannels_ = false;
  bool midiInputMap_ = false;
  bool audioInputMap_ = false;
  bool audioOutputMap_ = false;
};
