#include "pages/inspector/inspector_device_assign.h"

#include "editor/tracks/bus_return_tracks.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

// The top of the track's parent chain, below the arrangement's master.
Track* TopmostTrack(Track& track) {
  const Arrangement* arrangement = track.GetArrangement();
  const Track* master = arrangement != nullptr ? &arrangement->MasterTrack() : nullptr;
  Track* t = &track;
  while (t->GetParent() != nullptr && t->GetParent() != master) t = t->GetParent();
  return t;
}

// A take lane's parent is the track the lane belongs to.
bool HasLaneParent(const Track& track) { return track.IsTake() && track.GetParent() != nullptr; }

// The track whose lanes the track is part of, the track itself when it is
// no lane.
Track* TopLaneParent(Track& track) {
  Track* t = &track;
  while (HasLaneParent(*t)) t = t->GetParent();
  return t;
}

// Mappings that play audio the track feeds rather than the track's own
// device: a bus, or a source of audio with nothing coming in.
bool SoundsAboveTheTrack(const DeviceMap& map) {
  return map.HasAudioChannels() && map.GetOutputLayout() != 0 && (map.IsBus() || map.GetInputLayout() == 0);
}

}  // namespace

Track* AssignInspectorDevice(LockToken& token, Track& track, DatabaseObject& object, bool thisTrack) {
  const DeviceMap* map = AsDeviceMap(&object);
  if (map == nullptr) return nullptr;
  Track* assigned = nullptr;
  if (thisTrack) {
    assigned = &track;
  } else if (map->IsAudioOutputMap()) {
    assigned = TopmostTrack(track);
  } else if (SoundsAboveTheTrack(*map)) {
    Track* target = &track;
    const DeviceMap* own = AsDeviceMap(track.GetDeviceMap());
    if (own != nullptr && own->IsAudioOutputMap()) target = TopLaneParent(track);
    if (HasLaneParent(*target) && !target->IsBounceWithoutDevice()) {
      assigned = target;
    } else {
      Track* made = InsertEffectTrack(token, &object, *target, false);
      return made != nullptr ? FindMissingBusReturn(*made) : nullptr;
    }
  } else if (!track.Derived().masterChainMember) {
    // The master's output chain plays no instruments.
    assigned = TopLaneParent(track);
  }
  if (assigned == nullptr) return nullptr;
  AssignTrackDevice(token, *assigned, &object);
  return FindMissingBusReturn(*assigned);
}
