// MIDI for hosted devices: the instance a track plays through, the timed
// messages posted to its port, and the chase of the track's preset on it
// (plug-in states and programs through the instance loader, MIDI program
// and bank changes as messages).

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/state/plugin_state.h"
#include "engine/players/engine_time.h"
#include "engine/players/event_player.h"
#include "engine/playback/render/device_messages.h"
#include "engine/playback/render/routing_core.h"
#include "engine/playback/routing/routing_instances.h"
#include "model/devices/device_map.h"
#include "model/devices/plugin_state_blob.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"

namespace {

// Preset ids and stamps a state chase compares with what the device has.
bool SameState(const HostedDevice& device, const Preset& preset) {
  return preset.GetId() == device.lastPresetId && preset.GetDataStamp() == device.lastPresetStamp;
}

void RequestState(HostedDevice& device, const PluginState& state, RoutingInstances* instances) {
  {
    HostedDeviceLock hold(device);
    device.RequestState(state);
  }
  if (instances != nullptr) instances->PostStateRequest();
}

}  // namespace

std::int64_t DeviceSampleTime(std::int32_t rate, std::int64_t time, const EventPlayer* player) noexcept {
  if (player == nullptr) return engine_time::MicrosecondsToFrames(time, rate);
  return engine_time::MicrosecondsToFrames(time - player->origin, rate) + player->originSample;
}

std::uint32_t PostDeviceMidi(StreamBuffer& node, EngineMessage& message, MidiMessageBytes bytes, const void* owner) {
  message.kind = kMessageMidi;
  message.ramp = 0;
  message.payload.midi = bytes;
  return node.Post(&message, owner);
}

HostedDevice* RoutingCore::FindDeviceInstance(LockToken& token, const Track& track) const {
  const Track* deviceTrack = track.FindDeviceTrack();
  if (deviceTrack == nullptr || instances_ == nullptr) return nullptr;
  HostedDevice* device = instances_->FindInstance(token, *deviceTrack);
  return device != nullptr && !device->IsFailed() && device->Port() != nullptr ? device : nullptr;
}

EngineMessage* RoutingCore::NewDeviceMessage(const HostedDevice& device, std::int64_t time, const EventPlayer* player) {
  EngineMessage* message = messagePool_.Allocate();
  message->kind = kMessageMidi;
  message->ramp = 0;
  message->sampleTime = DeviceSampleTime(device.SampleRate(), time, player);
  return message;
}

void RoutingCore::ChasePresetOnDevice(LockToken& token, HostedDevice& device, const Track& track,
                                      const DeviceMap& mapping, const Preset* preset) {
  if (preset == nullptr) return;
  const std::int32_t kind = preset->GetKind();
  if (kind == preset_kind::kPluginState || kind == preset_kind::kPluginBankState) {
    if (SameState(device, *preset)) return;
    device.lastPresetId = preset->GetId();
    device.lastPresetStamp = preset->GetDataStamp();
    PluginState state;
    state.Parse(preset->GetData(), preset->GetDataSize(), preset->GetName());
    if (state.IsUsable()) RequestState(device, state, instances_);
    return;
  }
  if (kind == preset_kind::kLocalBank) {
    if (preset->GetId() == device.lastPresetId) return;
    device.lastPresetId = preset->GetId();
    const std::shared_ptr<const PluginStateBlob>& stored = track.GetPluginState();
    if (stored == nullptr) return;
    PluginState state;
    state.Parse(stored->bytes.data(), stored->bytes.size(), L"");
    if (state.IsUsable()) RequestState(device, state, instances_);
    return;
  }
  if (kind == preset_kind::kPluginProgram) {
    const Preset* enclosing = FindEnclosingPreset(const_cast<Preset*>(preset));
    if (enclosing != nullptr && (enclosing->GetId() != device.lastPresetId ||
                                 (enclosing->GetKind() != preset_kind::kLocalBank &&
                                  enclosing->GetDataStamp() != device.lastPresetStamp))) {
      ChasePresetOnDevice(token, device, track, mapping, enclosing);
      device.lastProgramRequested = -1;
    }
    if (preset->GetProgramNumber() == device.lastProgramRequested) return;
    device.lastProgramRequested = preset->GetProgramNumber();
    {
      HostedDeviceLock hold(device);
      device.RequestProgram(preset->GetProgramNumber());
    }
    if (instances_ != nullptr) instances_->PostStateRequest();
    return;
  }
  if (!IsProgramChangePresetKind(kind)) return;
  const std::uint8_t channel = mapping.GetOutputChannel() & 15;
  const std::int32_t word = preset->GetProgramNumber();
  if (device.channelPrograms[channel] == word) return;
  device.channelPrograms[channel] = word;
  const std::uint8_t cable = mapping.GetReWireBus();
  const bool lsb = kind == preset_kind::kProgramBankLsb || kind == preset_kind::kProgramBankBoth;
  const bool msb = kind == preset_kind::kProgramBankMsb || kind == preset_kind::kProgramBankBoth;
  const MidiMessageBytes messages[3] = {
      {std::uint8_t(0xB0 | channel), 32, std::uint8_t((word >> 7) & 0x7F), cable},
      {std::uint8_t(0xB0 | channel), 0, std::uint8_t((word >> 14) & 0x7F), cable},
      {std::uint8_t(0xC0 | channel), std::uint8_t(word & 0x7F), 0, cable},
  };
  const bool sent[3] = {lsb, msb, true};
  // The three go out at sample times 0, 1 and 2 (before anything timed),
  // in that order, whichever of them are sent.
  for (int i = 0; i < 3; ++i) {
    if (!sent[i]) continue;
    EngineMessage* message = messagePool_.Allocate();
    message->sampleTime = i;
    PostDeviceMidi(*device.Port(), *message, messages[i], this);
  }
}
