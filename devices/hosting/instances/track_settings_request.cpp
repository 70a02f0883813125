#include "devices/hosting/instances/track_settings_request.h"

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/state/plugin_state.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"

void RequestTrackSettings(const Track& track, HostedDevice& instance) {
  DatabaseObject* link = track.GetPreset();
  if (link == nullptr) return;
  if (const Preset* enclosing = FindEnclosingPreset(link);
      enclosing != nullptr && enclosing->GetKind() == preset_kind::kLocalBank &&
      enclosing->GetId() != instance.lastPresetId) {
    instance.lastPresetId = enclosing->GetId();
    instance.channelPrograms.fill(-1);
    if (const auto& stored = track.GetPluginState(); stored != nullptr) {
      PluginState state;
      state.Parse(stored->bytes.data(), stored->bytes.size(), L"");
      HostedDeviceLock hold(instance);
      instance.RequestState(state);
    }
  }
  const Preset* preset = AsPreset(link);
  if (preset != nullptr && preset->GetKind() == preset_kind::kPluginProgram &&
      preset->GetProgramNumber() != instance.lastProgramRequested) {
    instance.lastProgramRequested = preset->GetProgramNumber();
    instance.channelPrograms.fill(-1);
    HostedDeviceLock hold(instance);
    instance.RequestProgram(preset->GetProgramNumber());
  }
}
