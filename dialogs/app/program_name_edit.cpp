/*
 * Both functions find the instance through the same lookup, so a null track, an empty finder or no
 * instance gives an empty name on reading and no change on writing.
 */
#include "dialogs/app/program_name_edit.h"

#include "devices/hosting/hosted_device.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"

namespace {

HostedDevice* InstanceOf(LockToken& token, const Track* track, const InstanceFinder& find) {
  return track != nullptr && find ? find(token, *track) : nullptr;
}

}  // namespace

std::wstring ReadProgramName(LockToken& token, const Track* track, const InstanceFinder& find) {
  std::wstring name;
  if (HostedDevice* device = InstanceOf(token, track, find)) device->GetProgramName(name);
  return name;
}

void WriteProgramName(LockToken& token, Track* track, const InstanceFinder& find, const std::wstring& name) {
  HostedDevice* device = InstanceOf(token, track, find);
  if (device == nullptr) return;
  HostedDeviceLock hold(*device);
  device->SetProgramName(name);
  // The track cannot be null here: InstanceOf gives null for a null track, and the function has
  // returned by then.
  Preset* preset = FindEnclosingPreset(track->GetPreset());
  if (preset != nullptr && preset->GetKind() == preset_kind::kPluginState) preset->SetName(token, name);
}
