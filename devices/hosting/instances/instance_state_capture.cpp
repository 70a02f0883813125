// Writing the live state of a track's instance back into the project, and
// the display names that come from a running instance.
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/messages/message_texts.h"
#include "core/text/utf8.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/instances/plugin_state_compare.h"
#include "devices/hosting/state/plugin_state.h"
#include "devices/rewire/rewire_controller_name.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"

namespace {

// The preset known to be loaded in the plug-in, when a state may be
// stored into it now; null otherwise.
Preset* PresetToStore(const Track& track, const DeviceMap& map, HostedDevice& instance) {
  // The preset must belong to the mapping's own device definition; otherwise one device's state
  // could be written into another device's preset.
  const DatabaseObject* definition = map.GetDeviceDefinition();
  if (definition == nullptr || track.GetPreset() == nullptr) return nullptr;
  Preset* preset = FindEnclosingPreset(track.GetPreset());
  if (preset == nullptr || preset->FindEnclosingDeviceDefinition() != definition) return nullptr;
  HostedDeviceLock hold(instance);
  // While a state or program is still pending, the plug-in doesn't yet hold what the project asked
  // for, and capturing now would overwrite the preset with the older sound. The device lock keeps
  // these checks and lastPresetId consistent with each other.
  if (instance.PendingState() != nullptr || instance.PendingProgram() >= 0) return nullptr;
  return preset->GetId() == instance.lastPresetId ? preset : nullptr;
}

}  // namespace

// Fetches the bank or the current program under the device lock, which is dropped before any
// message is queued. A false result means the caller must not use the state.
bool InstanceLoader::CaptureState(const DeviceMap& map, HostedDevice& instance, bool bank, PluginState& state) {
  std::int64_t size = 0;
  bool captured = false;
  {
    HostedDeviceLock hold(instance);
    captured = bank ? instance.GetBankState(state, size, kMaxCaptureBytes)
                    : instance.GetProgramState(state, size, kMaxCaptureBytes);
  }
  // A failure that still reports a size means the data exceeded the limit, and the user is told.
  // With size 0 it fails silently. The division drops fractions: 5767168 bytes, or 5.5 MiB, shows
  // as 5.
  if (!captured && size != 0)
    services_.QueueMessage(fmt::format(fmt::runtime(kTextPresetDataTooLarge), map.GetName(), size / 1048576), 0);
  return captured;
}

// Where the state goes depends on the preset's kind: plug-in state presets receive it themselves,
// a local bank leaves it on the track, and other kinds store nothing.
void InstanceLoader::StoreInstanceState(LockToken& token, Track& track, HostedDevice* instance) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  if (map == nullptr || !map->IsPluginOrReWire() || instance == nullptr) return;
  // Recorded before the preset check, so the editor's open mark is kept even when no state can be
  // stored.
  track.SetEditorOpen(instance->IsEditorOpen());
  Preset* preset = PresetToStore(track, *map, *instance);
  if (preset == nullptr) return;

  const std::int32_t kind = preset->GetKind();
  if (kind == preset_kind::kPluginState || kind == preset_kind::kPluginBankState) {
    PluginState state;
    if (!CaptureState(*map, *instance, kind == preset_kind::kPluginBankState, state)) return;
    const std::vector<std::uint8_t> blob = state.Serialize();
    // Only a single program renames its preset; a bank holds many names and keeps the preset's
    // own.
    if (!state.IsBank()) preset->SetName(token, FromUtf8(state.ProgramNameAt(0)));
    preset->SetData(token, blob.data(), blob.size());
    preset->MarkActive();
    // Read after SetData, so the instance remembers the stamp of the data just written, not of the
    // data it replaced.
    instance->lastPresetStamp = preset->GetDataStamp();
    return;
  }
  if (kind != preset_kind::kLocalBank) return;
  // The track keeps its own state. A failed capture keeps what is stored:
  // the plug-in may have failed or refused, and dropping the stored state
  // would lose the user's settings at the next save.
  PluginState state;
  if (!CaptureState(*map, *instance, true, state)) return;
  DatabaseObject* project = track.GetArrangement() != nullptr ? track.GetArrangement()->GetProject() : nullptr;
  const bool projectModified = project != nullptr && project->IsModified();
  // In an unmodified project an equal state is left alone, so merely capturing changes nothing.
  // Once the project is modified the comparison is skipped and the capture is stored.
  if (!projectModified && track.GetPluginState() != nullptr) {
    PluginState stored;
    const auto& bytes = track.GetPluginState()->bytes;
    stored.Parse(bytes.data(), bytes.size(), L"");
    if (SamePluginState(stored, state)) return;
  }
  auto blob = std::make_shared<PluginStateBlob>();
  blob->bytes = state.Serialize();
  track.SetPluginState(token, std::move(blob));
}

void InstanceLoader::StoreTrackState(LockToken& token, Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  if (map == nullptr || !map->IsPluginOrReWire()) return;
  // FindInstance may give null for a track whose device isn't loaded; StoreInstanceState then
  // returns and the stored state stays.
  StoreInstanceState(token, track, FindInstance(token, track));
}

void InstanceLoader::StoreChangedStates(LockToken& token, Arrangement& arrangement) {
  for (Track* track = arrangement.Tracks().First(); track != nullptr; track = arrangement.Tracks().Next(track))
    StoreTrackState(token, *track);
}

// Prefers a name from the running device and falls back to the object's stored name whenever the
// device, the mapping or a nonempty live name is lacking.
std::wstring InstanceLoader::GetObjectDisplayName(LockToken& token, Track& track, DatabaseObject* object) {
  if (object == nullptr) return std::wstring();
  if (const Preset* preset = AsPreset(object); preset != nullptr && preset->GetKind() == preset_kind::kPluginProgram) {
    const Track* device = track.FindDeviceTrack();
    HostedDevice* instance = device != nullptr ? FindInstance(token, *device) : nullptr;
    const Preset* bank = FindEnclosingPreset(object);
    // Only programs of a local bank ask the plug-in; those inside other presets keep their stored
    // names.
    if (instance != nullptr && bank != nullptr && bank->GetKind() == preset_kind::kLocalBank) {
      std::wstring name = instance->GetProgramNameAt(preset->GetProgramNumber());
      if (!name.empty()) return name;
    }
  }
  // A controller of a ReWire device shows the name the device publishes.
  if (const Parameter* parameter = AsParameter(object);
      parameter != nullptr && parameter->GetKind() == parameter_kind::kControlChange) {
    const Track* device = track.FindDeviceTrack();
    const DeviceMap* map = device != nullptr ? AsDeviceMap(device->GetDeviceMap()) : nullptr;
    if (map != nullptr && map->GetKind() == DeviceMapKind::ReWire) {
      // The instance may be null here, so the name has to be obtainable from the mapping alone or
      // come back empty.
      std::wstring name = ReWireControllerDisplayName(*map, FindInstance(token, *device), parameter->GetControllerNumber());
      if (!name.empty()) return name;
    }
  }
  return object->GetName();
}
