// Program, bank and device-mode chase of a track's preset on its MIDI
// output port, and the preset watches that chase again (on a port or a
// hosted device) when a preset is edited while the routing stands.

#include "devices/hosting/hosted_device.h"
#include "engine/midi/midi_port_chase.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/playback/render/routing_core.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

// The nearest device-mode preset above a program preset, below the device
// definition.
const Preset* EnclosingDeviceMode(const Preset& preset) {
  // The search starts at the parent, so the preset itself is never returned. Parents that are not
  // device-mode presets, such as other presets in between, are passed over.
  for (const DatabaseObject* o = preset.GetParent(); o != nullptr && o->GetType() != ObjectType::DeviceDefinition;
       o = o->GetParent()) {
    const Preset* p = AsPreset(o);
    if (p != nullptr && p->GetKind() == preset_kind::kSysEx) return p;
  }
  return nullptr;
}

// Returns false without sending the SysEx data when the port already stands in this mode with the
// same data stamp; the chase is then only placed. An edit that changes the stamp makes the mode go
// out again.
bool ChaseDeviceMode(MidiPortQueue& queue, std::uint8_t channel, std::int64_t time, const Preset& mode) {
  if (IsDeviceModeCurrent(queue, mode.GetId(), mode.GetDataStamp())) {
    PlaceChase(queue, channel, time);
    return false;
  }
  const PresetData bytes = mode.GetSysExBytes();
  // The request holds a raw pointer into bytes, so bytes must live until the chase call has
  // returned.
  MidiDeviceModeRequest request{mode.GetId(), mode.GetDataStamp(), bytes.bytes.get(), std::size_t(bytes.size)};
  return ChaseDeviceModeOnPort(queue, channel, time, request);
}

// Only bits 8 to 15 count: warnings of 0x0300 give 3 and are reported, while 0x00FF gives 0.
bool HasPresetWarning(const Track& track) { return ((track.Derived().warnings >> 8) & 0xFF) != 0; }

}  // namespace

// A SysEx preset is chased as a device mode by itself. A program preset goes out together with the
// device mode that encloses it, if there is one. Other kinds, a null preset or a port without a
// queue do nothing.
void RoutingCore::ChasePresetOnPort(LockToken& token, std::int64_t time, std::int32_t port, const DeviceMap& mapping,
                                    const Preset* preset) {
  MidiPortQueue* queue = OutputQueue(port);
  if (preset == nullptr || queue == nullptr) return;
  const std::uint8_t channel = mapping.GetOutputChannel() & 15;
  const std::int32_t kind = preset->GetKind();
  if (kind == preset_kind::kSysEx) {
    ChaseDeviceMode(*queue, channel, time, *preset);
    return;
  }
  if (!IsProgramChangePresetKind(kind)) return;
  const std::int64_t placed = PlaceChase(*queue, channel, time);
  // The mode is asked for one time unit before the program's requested time, so that the device is
  // switched before the program is chosen. For time 0 that is -1.
  if (const Preset* mode = EnclosingDeviceMode(*preset)) ChaseDeviceMode(*queue, channel, time - 1, *mode);
  ChaseProgramOnPort(*queue, channel, placed, MidiProgramRequest::FromPreset(kind, preset->GetProgramNumber()));
}

// The watch's callbacks keep a pointer to the watch, so it lives on the heap and must not move;
// the list holds only the owning pointer and may grow freely.
void RoutingCore::AddPresetWatch(const Track& track, const Preset& preset, bool withName) {
  auto watch = std::make_unique<PresetWatch>();
  watch->track.Set(const_cast<Track*>(&track));
  watch->contentWatch.ConnectTo(const_cast<Preset&>(preset).DataChanged);
  PresetsChanged.ConnectTo(watch->contentWatch);
  if (withName) {
    watch->nameWatch.ConnectTo(const_cast<Preset&>(preset).NameChanged);
    PresetsChanged.ConnectTo(watch->nameWatch);
  }
  presetWatches_.push_back(std::move(watch));
}

// Works from the track's present mapping and preset, not from the preset that was watched. For a
// track that is gone, unloaded or has a preset warning, both are null: the flags are still
// cleared, but nothing is chased.
void RoutingCore::ApplyPresetChanges(LockToken& token) {
  for (const auto& watch : presetWatches_) {
    const auto* track = static_cast<const Track*>(watch->track.Get());
    const bool active = track != nullptr && !track->Derived().unloaded && !HasPresetWarning(*track);
    const DeviceMap* mapping = active ? AsDeviceMap(track->GetDeviceMap()) : nullptr;
    const Preset* preset = active ? AsPreset(track->GetPreset()) : nullptr;
    HostedDevice* device =
        mapping != nullptr && mapping->IsPluginOrReWire() ? FindDeviceInstance(token, *track) : nullptr;
    if (watch->contentChanged) {
      // The flags are cleared before the chase, so a change signalled while it runs is not lost. A
      // name change already pending is dropped together with the content change.
      watch->contentChanged = watch->nameChanged = false;
      if (device != nullptr) {
        ChasePresetOnDevice(token, *device, *track, *mapping, preset);
      } else if (mapping != nullptr && !mapping->IsPluginOrReWire() && mapping->HasMidiOutput()) {
        const std::int32_t port = FindOutputPort(*mapping);
        if (port >= 0) ChasePresetOnPort(token, 0, port, *mapping, preset);
      }
    }
    if (watch->nameChanged) {
      watch->nameChanged = false;
      if (device != nullptr && preset != nullptr &&
          (preset->GetKind() == preset_kind::kPluginProgram || preset->GetKind() == preset_kind::kPluginState)) {
        // The hosted device is locked for as long as its program name is being set.
        HostedDeviceLock hold(*device);
        device->SetProgramName(preset->GetName());
      }
    }
  }
}
