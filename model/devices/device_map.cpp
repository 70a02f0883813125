/*
 * Keeps the settings of a device mapping together with the capability flags derived from them. A
 * typical setter returns early on equal values, stores the new ones and ends in Notify, which
 * recomputes the flags if asked, marks the object modified and emits MappingChanged.
 * UpdateCapabilities is the one place that computes the flags, and GetIcon reads them, so code
 * that changes a kind, port, layout or index must run it before listeners are told. Changing the
 * kind also clears the fields that belong to the kind being left.
 */
#include "model/devices/device_map.h"

#include <algorithm>

#include "core/files/path_utils.h"
#include "model/copying/copy_pass.h"
#include "model/devices/device_definition.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/objects/object_icon.h"

DeviceMap::DeviceMap() {
  SetType(ObjectType::DeviceMap);
  InitName(GetText(text_id::text_devicemap_newdevicemap));
  Changed.ConnectTo(MappingChanged);
}

// The derived flags are copied along with their inputs, so they agree without a call to
// UpdateCapabilities. The copy still refers to the source's definition until RelinkAfterCopy runs.
// Its signals are its own, which is why Changed is connected again here.
DeviceMap::DeviceMap(const DeviceMap& source)
    : DatabaseObject(source),
      useGenericEditor(source.useGenericEditor),
      sysExDeviceId(source.sysExDeviceId),
      sysExVariable1(source.sysExVariable1),
      sysExVariable2(source.sysExVariable2),
      midiInputPort_(source.midiInputPort_),
      midiOutputPort_(source.midiOutputPort_),
      devicePath_(source.devicePath_),
      pluginFileName_(source.pluginFileName_),
      pluginId_(source.pluginId_),
      kind_(source.kind_),
      anyMidiInput_(source.anyMidiInput_),
      anyMidiOutput_(source.anyMidiOutput_),
      audioInterface_(source.audioInterface_),
      index_(source.index_),
      filterOnChannel_(source.filterOnChannel_),
      thru_(source.thru_),
      inputChannel_(source.inputChannel_),
      inputTranspose_(source.inputTranspose_),
      reWireBus_(source.reWireBus_),
      outputChannel_(source.outputChannel_),
      instrument_(source.instrument_),
      inputLayout_(source.inputLayout_),
      firstInputChannel_(source.firstInputChannel_),
      outputLayout_(source.outputLayout_),
      firstOutputChannel_(source.firstOutputChannel_),
      hasMidiInput_(source.hasMidiInput_),
      hasMidiOutput_(source.hasMidiOutput_),
      usesAudio_(source.usesAudio_),
      pluginOrReWire_(source.pluginOrReWire_),
      hasAudioChannels_(source.hasAudioChannels_),
      midiInputMap_(source.midiInputMap_),
      audioInputMap_(source.audioInputMap_),
      audioOutputMap_(source.audioOutputMap_) {
  definition_.Set(source.definition_.Get());
  Changed.ConnectTo(MappingChanged);
}

// The cast is unchecked: definition_ must hold a DeviceDefinition or null, which
// SetDeviceDefinition ensures through its parameter type.
DeviceDefinition* DeviceMap::GetDeviceDefinition() const noexcept {
  return static_cast<DeviceDefinition*>(static_cast<DatabaseObject*>(definition_.Get()));
}

// The order matters, as later flags are built from earlier ones. The port and audio settings count
// only for the Interface kind, but they are kept while another kind is set and take effect again
// on return.
void DeviceMap::UpdateCapabilities() {
  const bool interface = kind_ == DeviceMapKind::Interface;
  hasMidiInput_ = interface && (anyMidiInput_ || !midiInputPort_.empty());
  hasMidiOutput_ = interface && (anyMidiOutput_ || !midiOutputPort_.empty());
  usesAudio_ = interface && audioInterface_;
  pluginOrReWire_ = kind_ == DeviceMapKind::PluginFile || kind_ == DeviceMapKind::ReWire;
  hasAudioChannels_ = (usesAudio_ || pluginOrReWire_ || kind_ == DeviceMapKind::Bus) &&
                      (inputLayout_ != 0 || outputLayout_ != 0);
  // A negative index means not bound to a device. The three map flags exclude one another: an
  // unbound interface with audio on, a stereo input layout, no output layout and no MIDI is an
  // audio input map; adding an output layout clears that flag and sets neither of the others.
  const bool unbound = index_ < 0;
  const bool anyMidi = hasMidiInput_ || hasMidiOutput_;
  midiInputMap_ = unbound && hasMidiInput_ && !hasMidiOutput_ && !usesAudio_;
  audioInputMap_ = unbound && usesAudio_ && inputLayout_ != 0 && outputLayout_ == 0 && !anyMidi;
  audioOutputMap_ = unbound && usesAudio_ && outputLayout_ != 0 && inputLayout_ == 0 && !anyMidi;
}

// The flags are recomputed before the signal goes out, so listeners read current values. Pass true
// whenever a changed field is an input of UpdateCapabilities, unless it has already been run.
void DeviceMap::Notify(LockToken& token, bool capabilitiesChanged) {
  if (capabilitiesChanged) UpdateCapabilities();
  MarkModified(token, true);
  MappingChanged.Emit();
}

// Emits ModifiedChanged, not MappingChanged; callers announce the mapping change themselves.
void DeviceMap::SetMissingFlag(bool on) {
  if (IsMissing() == on) return;
  SetMissing(on);
  ModifiedChanged.Emit();
}

// When the definition was not copied in the same pass, the mapping keeps the one it has.
void DeviceMap::RelinkAfterCopy(LockToken& token) {
  if (DatabaseObject* copy = CopyMadeInPass(GetDeviceDefinition(), copyStamp))
    SetDeviceDefinition(token, static_cast<DeviceDefinition*>(copy));
}

void DeviceMap::SetDeviceDefinition(LockToken& token, DeviceDefinition* definition) {
  if (GetDeviceDefinition() == definition) return;
  definition_.Set(definition);
  Notify(token, false);
}

// Serves input and output alike through references to the two fields. They encode three states:
// any with an empty name is every port, not any with a name is that port, and not any with an
// empty name is off. Setting an empty port name therefore equals disabling.
void DeviceMap::SetPortState(LockToken& token, bool& any, std::wstring& port, bool wantAny, const std::wstring& name) {
  if (any == wantAny && port == name) return;
  any = wantAny;
  port = name;
  Notify(token, true);
}

void DeviceMap::DisableMidiInput(LockToken& token) { SetPortState(token, anyMidiInput_, midiInputPort_, false, {}); }
void DeviceMap::EnableMidiInput(LockToken& token) { SetPortState(token, anyMidiInput_, midiInputPort_, true, {}); }
void DeviceMap::SetMidiInputPort(LockToken& token, const std::wstring& name) {
  SetPortState(token, anyMidiInput_, midiInputPort_, false, name);
}
void DeviceMap::DisableMidiOutput(LockToken& token) { SetPortState(token, anyMidiOutput_, midiOutputPort_, false, {}); }
void DeviceMap::EnableMidiOutput(LockToken& token) { SetPortState(token, anyMidiOutput_, midiOutputPort_, true, {}); }
void DeviceMap::SetMidiOutputPort(LockToken& token, const std::wstring& name) {
  SetPortState(token, anyMidiOutput_, midiOutputPort_, false, name);
}

void DeviceMap::EnableAudio(LockToken& token) {
  if (audioInterface_) return;
  audioInterface_ = true;
  Notify(token, true);
}

void DeviceMap::DisableAudio(LockToken& token) {
  if (!audioInterface_) return;
  audioInterface_ = false;
  Notify(token, true);
}

// Must run while kind_ still holds the old kind, since that decides whether there is anything to
// clear.
void DeviceMap::LeavePluginKind() {
  if (kind_ != DeviceMapKind::PluginFile && kind_ != DeviceMapKind::ReWire) return;
  devicePath_.clear();
  pluginFileName_.clear();
  pluginId_ = 0;
  SetMissingFlag(false);
}

void DeviceMap::SetKindAndIndex(LockToken& token, DeviceMapKind kind, std::int32_t index) {
  if (kind == kind_ && index == index_) return;
  LeavePluginKind();
  kind_ = kind;
  index_ = index;
  reWireBus_ = 0;
  Notify(token, true);
}

// Without a definition the index is forced to -1, so set the definition first; setting it
// afterwards does not bring the index back.
void DeviceMap::SetInterfaceIndex(LockToken& token, std::int32_t index) {
  SetKindAndIndex(token, DeviceMapKind::Interface, GetDeviceDefinition() != nullptr ? index : -1);
}

// Negative indexes become 0, so -3 selects bus 0 and this setter never leaves a bus unbound.
void DeviceMap::SetBusIndex(LockToken& token, std::int32_t index) {
  SetKindAndIndex(token, DeviceMapKind::Bus, std::max(index, 0));
}

void DeviceMap::SetPluginFile(LockToken& token, const std::wstring& path, std::int32_t pluginId, std::int32_t index) {
  // Adjusted before the comparison, so that a repeated call without a definition compares -1 with
  // the stored -1 and counts as equal.
  if (GetDeviceDefinition() == nullptr) index = -1;
  if (kind_ == DeviceMapKind::PluginFile && path == devicePath_ && pluginId == pluginId_ && index == index_) {
    if (!IsMissing()) return;
    // The same file again: it may have appeared meanwhile.
    SetMissingFlag(!FileExists(path));
    // The settings are unchanged here, so listeners hear of it only if the file has turned up, and
    // the object is not marked modified.
    if (!IsMissing()) MappingChanged.Emit();
    return;
  }
  kind_ = DeviceMapKind::PluginFile;
  devicePath_ = path;
  pluginId_ = pluginId;
  index_ = index;
  pluginFileName_ = GetFileNamePart(path);
  reWireBus_ = 0;
  // Done ahead of SetMissingFlag, which may emit a signal of its own; Notify then has no need to
  // recompute.
  UpdateCapabilities();
  SetMissingFlag(!FileExists(path));
  Notify(token, false);
}

void DeviceMap::SetReWireDevice(LockToken& token, const std::wstring& name) {
  if (kind_ == DeviceMapKind::ReWire && devicePath_ == name && index_ == 0) return;
  kind_ = DeviceMapKind::ReWire;
  devicePath_ = name;
  // Index 0 is set even without a definition, unlike for plug-in files and interfaces.
  index_ = 0;
  pluginFileName_.clear();
  pluginId_ = 0;
  UpdateCapabilities();
  // No file is checked for a ReWire device, so a missing state left by a plug-in file has to be
  // cleared here.
  SetMissingFlag(false);
  Notify(token, false);
}

// None of these three values feeds the derived flags, so they are not recomputed.
void DeviceMap::SetMidiInputFilter(LockToken& token, bool filterOnChannel, std::uint8_t channel, bool thru) {
  if (filterOnChannel == filterOnChannel_ && channel == inputChannel_ && thru == thru_) return;
  filterOnChannel_ = filterOnChannel;
  inputChannel_ = channel;
  thru_ = thru;
  Notify(token, false);
}

void DeviceMap::SetInputTranspose(LockToken& token, std::int8_t semitones) {
  // Keeps the range symmetric at -127 to 127, so the negated value also fits in eight bits. Coming
  // before the comparison, it makes a repeated -128 count as unchanged.
  if (semitones == -128) semitones = -127;
  if (semitones == inputTranspose_) return;
  inputTranspose_ = semitones;
  Notify(token, false);
}

void DeviceMap::SetMidiOutputChannel(LockToken& token, std::uint8_t channel) {
  if (channel == outputChannel_) return;
  outputChannel_ = channel;
  Notify(token, false);
}

void DeviceMap::SetInstrument(LockToken& token, bool on) {
  if (on == instrument_) return;
  instrument_ = on;
  Notify(token, false);
}

// The layout feeds the audio flags: going from 0 to a real layout can turn on HasAudioChannels and
// change which map flag is set.
void DeviceMap::SetAudioInputChannels(LockToken& token, ChannelLayout layout, std::uint16_t firstChannel) {
  if (layout == inputLayout_ && firstChannel == firstInputChannel_) return;
  inputLayout_ = layout;
  firstInputChannel_ = firstChannel;
  Notify(token, true);
}

void DeviceMap::SetAudioOutputChannels(LockToken& token, ChannelLayout layout, std::uint16_t firstChannel) {
  if (layout == outputLayout_ && firstChannel == firstOutputChannel_) return;
  outputLayout_ = layout;
  firstOutputChannel_ = firstChannel;
  Notify(token, true);
}

const Bitmap* DeviceMap::GetIcon(int variant) const {
  ObjectIcon icon;
  // The three map flags require the Interface kind, so testing them first cannot hide a bus or a
  // ReWire device. A ReWire mapping with an input layout gets its icon before the instrument
  // setting is looked at; without one it falls through to the instrument or effect icons, as does
  // an interface with no map flag set.
  if (midiInputMap_) {
    icon = ObjectIcon::MidiInputMap;
  } else if (audioInputMap_) {
    icon = ObjectIcon::AudioInputMap;
  } else if (audioOutputMap_) {
    icon = ObjectIcon::AudioOutputMap;
  } else if (kind_ == DeviceMapKind::Bus) {
    icon = outputLayout_ != 0 ? ObjectIcon::BusWithOutput : ObjectIcon::Bus;
  } else if (kind_ == DeviceMapKind::ReWire && inputLayout_ != 0) {
    icon = ObjectIcon::ReWireInput;
  } else if (instrument_) {
    icon = IsMissing() ? ObjectIcon::MissingInstrument : ObjectIcon::Instrument;
  } else {
    icon = IsMissing() ? ObjectIcon::MissingEffect : ObjectIcon::Effect;
  }
  return ObjectIconBitmap(icon, variant);
}
