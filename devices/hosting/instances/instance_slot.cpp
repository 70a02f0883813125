/*
 * Keeps a track's slot in step with its device mapping. FillFromDeviceMap copies the mapping into
 * the slot, Load turns that copy into a request to the instance library, and IsSlotStale later
 * compares the mapping with the copy or the acquired instance. Filling has to come before loading,
 * and the copy must stay as it was at the load, since a failed load leaves no instance to compare
 * with. Name signals from the loaded instance come back through OnProgramNamesChanged.
 */
#include "devices/hosting/instances/instance_slot.h"

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

bool TrackNeedsInstance(const Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  return map != nullptr && map->IsPluginOrReWire() && !track.Derived().unloaded;
}

namespace {

bool SlotAskedForOtherDevice(const InstanceSlot& slot, const DeviceMap& map) {
  if (map.IsMissing() != slot.mapMissingAtLoad) return true;
  if (map.GetKind() == DeviceMapKind::ReWire) return slot.kind != kSlotReWireDevice || map.GetDevicePath() != slot.file;
  return slot.kind != kSlotVstPlugin || map.GetKind() != DeviceMapKind::PluginFile ||
         map.GetDevicePath() != slot.file || map.GetPluginId() != slot.uniqueId || map.GetIndex() != slot.key;
}

}  // namespace

bool IsSlotStale(const InstanceSlot& slot, const Track& track, bool retryFailedLoads) {
  if (!TrackNeedsInstance(track)) return true;
  const DeviceMap& map = *AsDeviceMap(track.GetDeviceMap());
  // With no instance, only the copied request can be compared. If a load with index 2 failed, the
  // slot stays settled while the mapping says 2 and turns stale once it says -1.
  if (slot.instance == nullptr)
    return !slot.loadFailed || retryFailedLoads || SlotAskedForOtherDevice(slot, map);
  HostedDevice& instance = *slot.instance;
  if (instance.Kind() == kHostedReWireDevice)
    return map.GetKind() != DeviceMapKind::ReWire || map.GetDevicePath() != instance.Path();
  // The id the slot asked for, not the one the plug-in reports: a mapping
  // that stored none (or another one) would otherwise be reloaded by every
  // pass, each load asking for the next.
  return map.GetKind() != DeviceMapKind::PluginFile || map.GetPluginId() != slot.uniqueId ||
         map.GetDevicePath() != instance.Path() || map.GetIndex() != instance.Key();
}

InstanceSlot::InstanceSlot(Track* owner, std::int32_t id) : trackId(id) { track.Set(owner); }

Track* InstanceSlot::GetTrack() const noexcept { return static_cast<Track*>(track.Get()); }

void InstanceSlot::FillFromDeviceMap(const DeviceMap& map) {
  displayName = map.GetName();
  mapMissingAtLoad = map.IsMissing();
  if (map.GetKind() == DeviceMapKind::PluginFile) {
    kind = kSlotVstPlugin;
    file = map.GetDevicePath();
    uniqueId = map.GetPluginId();
    // Its sign decides the layouts: key 3 leaves both at 0, so a shared plug-in keeps its own,
    // while -1 takes them from the mapping.
    key = map.GetIndex();
    // The mapping's output feeds the plug-in's input and the other way round.
    inputLayout = key < 0 ? map.GetOutputLayout() : 0;
    outputLayout = key < 0 ? map.GetInputLayout() : 0;
  } else if (map.GetKind() == DeviceMapKind::ReWire) {
    kind = kSlotReWireDevice;
    file = map.GetDevicePath();
  }
}

void InstanceSlot::Load(const LoaderEngineStatus& status) {
  InstanceLibrary* library = InstanceLibrary::Current();
  // Returning without touching loadFailed leaves a slot that was never tried stale, so a later
  // pass can try it.
  if (library == nullptr) return;
  HostedDevice* loaded = nullptr;
  if (kind == kSlotVstPlugin) {
    InstanceRequest request;
    request.path = file;
    request.shellId = uniqueId;
    request.key = key;
    request.sampleRate = status.sampleRate;
    request.blockSize = status.blockSize;
    request.sampleFormat = status.sampleFormat;
    if (key < 0) {
      request.inputLayout = inputLayout;
      request.outputLayout = outputLayout;
      loaded = library->CreateUnshared(request);
    } else {
      loaded = library->AcquireShared(request);
    }
  } else if (kind == kSlotReWireDevice) {
    loaded = library->AcquireReWire(file);
  } else {
    return;
  }
  // The listener must let go of the old instance before the pointer changes. Load doesn't release
  // that instance, so a release has to come first.
  if (instance != nullptr) programNamesListener_.DisconnectFromAll();
  instance = loaded;
  loadFailed = loaded == nullptr;
  if (instance != nullptr) programNamesListener_.ConnectTo(instance->ProgramNamesChanged);
}

void InstanceSlot::ForgetInstance() noexcept {
  programNamesListener_.DisconnectFromAll();
  // Disconnecting stops new signals; a call already pending is cancelled too, so that it can't
  // arrive after the instance is gone.
  programNamesListener_.CancelPending();
  instance = nullptr;
}

void InstanceSlot::OnProgramNamesChanged() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Track* own = GetTrack();
  // A track with neither mapping nor preset takes them from the nearest chain host that has one.
  Track* holder = own;
  while (holder != nullptr && holder->GetDeviceMap() == nullptr && holder->GetPreset() == nullptr)
    holder = holder->GetChainHost();
  if (holder == nullptr) return;
  Preset* preset = FindEnclosingPreset(holder->GetPreset());
  if (preset == nullptr || instance == nullptr) return;
  if (preset->GetKind() == preset_kind::kPluginBankState) {
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    if (InstanceLoader* loader = InstanceLoader::Current())
      loader->Services().UpdateBankPrograms(exclusive, *instance, *preset);
  }
  // The slot's own track is signalled, even when the preset was found on a host.
  if (own != nullptr) own->Changed.Emit();
}
