/*
 * Nearest match up the chain decides: if it is barred, the result is null and no track further up
 * is tried.
 */
#include "engine/playback/render/chain_targets.h"

#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

const Preset* ChainPreset(const Track& track) {
  for (const Track* t = &track; t != nullptr; t = t->GetChainHost()) {
    // A mapping without a preset also ends the search, so presets above it are not used.
    if (t->GetDeviceMap() == nullptr && t->GetPreset() == nullptr) continue;
    if (t->GetChainHost() == nullptr || ((t->Derived().warnings >> 8) & 0xFF) != 0) return nullptr;
    return AsPreset(t->GetPreset());
  }
  return nullptr;
}

const DeviceMap* ChainDeviceMap(const Track& track) {
  const Track* t = track.FindDeviceTrack();
  if (t == nullptr || t->GetChainHost() == nullptr || (t->Derived().warnings & 0xFF) != 0) return nullptr;
  return AsDeviceMap(t->GetDeviceMap());
}
