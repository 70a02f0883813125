#pragma once
// The instance loader's record of one track: which device the track's
// mapping asked for, the one use of the instance library the track holds,
// the loader's work marks and the listener that keeps a bank preset in step
// with the plug-in's program names.

#include <cstdint>
#include <string>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "devices/hosting/instances/loader_services.h"
#include "engine/streams/channel_layout.h"

class DeviceMap;
class HostedDevice;
class Track;

enum InstanceSlotKind : std::int32_t { kSlotVstPlugin = 0, kSlotReWireDevice = 1 };

class InstanceSlot {
 public:
  InstanceSlot(Track* track, std::int32_t trackId);
  // Does not release the instance: the loader does that first.
  ~InstanceSlot() = default;
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  // Copies what the slot needs from the track's mapping (project lock held).
  void FillFromDeviceMap(const DeviceMap& map);
  // Acquires the slot's instance from the instance library (GUI thread).
  void Load(const LoaderEngineStatus& status);
  // Bank presets follow the program names; the track's views refresh.
  void OnProgramNamesChanged();
  // Disconnects the program-names listener and forgets the instance
  // (after it was released).
  void ForgetInstance() noexcept;

  Track* GetTrack() const noexcept;

  ObjectRef track;
  std::int32_t trackId = 0;
  HostedDevice* instance = nullptr;
  std::int32_t kind = kSlotVstPlugin;
  std::wstring displayName;
  std::wstring file;
  std::int32_t uniqueId = 0;
  std::int32_t key = 0;
  ChannelLayout inputLayout = 0;
  ChannelLayout outputLayout = 0;

  bool storeState = false;
  bool release = false;
  bool load = false;
  bool openEditor = false;
  bool missing = false;
  bool failed = false;
  // The last load gave no instance; whether the mapping was marked missing
  // then.
  bool loadFailed = false;
  bool mapMissingAtLoad = false;

 private:
  static void ProgramNamesThunk(void* owner) { static_cast<InstanceSlot*>(owner)->OnProgramNamesChanged(); }

  SignalCallback programNamesListener_{this, &ProgramNamesThunk};
};

// Whether a track needs an instance: its mapping is a plug-in or ReWire
// mapping and its plug-ins are not unloaded.
bool TrackNeedsInstance(const Track& track);
// Whether the slot no longer matches what the track needs. A slot whose
// load failed is stale again only when the mapping changed (also its
// missing mark) or when failed loads are to be retried: otherwise the
// track signals of each failed pass would request the next pass at once.
bool IsSlotStale(const InstanceSlot& slot, const Track& track, bool retryFailedLoads);
