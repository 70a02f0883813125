#pragma once
// What the delay compensation and the routing build both ask of a track
// and its mappings.

#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace route_queries {

// The mapping brings audio back from its device.
inline bool ReturnsAudio(const DeviceMap& map) { return map.HasAudioChannels() && map.GetInputLayout() != 0; }

// The track feeds a device that returns no audio from inside a group: its
// mix reaches the device through a send and goes on past it.
inline bool HasSend(const Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  return map != nullptr && map->HasAudioChannels() && map->GetOutputLayout() != 0 && map->GetInputLayout() == 0 &&
         track.GetLevel() > 0;
}

inline bool PlaysBouncedAudio(const Track& track) { return track.Derived().bouncePlaying; }

// The audio input mapping that feeds the track: its own, or the
// arrangement's automatic one when the track is the auto-input track.
inline const DeviceMap* AudioInputMapOf(const Arrangement& arrangement, const Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetInputMap());
  if (map == nullptr && arrangement.GetAutoInputTrack() == &track && !arrangement.IsAutoInputMidi())
    map = AsDeviceMap(arrangement.GetAutoAudioInputMap());
  return map != nullptr && map->IsAudioInputMap() ? map : nullptr;
}

// The effect-chain host whose delays pass down: only a host that has a host
// itself.
inline const Track* PassingHost(const Track& track) {
  const Track* host = track.GetChainHost();
  return host != nullptr && host->GetChainHost() != nullptr ? host : nullptr;
}

}  // namespace route_queries
