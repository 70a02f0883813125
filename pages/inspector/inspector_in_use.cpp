/*
 * Fills a set of ids from a source chosen by the panel kind; the Device panel gets an empty set.
 * AddAncestors serves presets, while ParameterOwner finds the track whose subtree is searched for
 * parameters.
 */
#include "pages/inspector/inspector_in_use.h"

#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"

namespace {

// Neither the object nor the root is added, only what lies between them. If the root is not among
// the parents, the walk goes on to the top.
void AddAncestors(std::unordered_set<std::int32_t>& ids, const DatabaseObject* object, const DatabaseObject* root) {
  if (object == nullptr) return;
  for (const DatabaseObject* o = object->GetParent(); o != nullptr && o != root; o = o->GetParent())
    ids.insert(o->GetId());
}

// The track whose tracks below share the list's parameters: the device's
// track, or for the mixer the nearest track up the parents with a mapping
// that plays audio (none without one, or at the top).
const Track* ParameterOwner(const Track& track, bool deviceParameters) {
  if (deviceParameters) return track.FindDeviceTrack();
  for (const Track* t = &track; t != nullptr; t = t->GetParent()) {
    const DatabaseObject* map = t->GetDeviceMap();
    if (map == nullptr) continue;
    const bool audio = map->GetType() == ObjectType::DeviceMap && static_cast<const DeviceMap*>(map)->HasAudioChannels();
    // The nearest track with a mapping settles the answer: if that mapping plays no audio, the
    // search ends with none instead of trying tracks further up.
    return audio && t->GetParent() != nullptr ? t : nullptr;
  }
  return nullptr;
}

}  // namespace

std::unordered_set<std::int32_t> InUseIds(InspectorPanelKind kind, const Track& track, const DatabaseObject* listRoot,
                                          bool deviceParameters) {
  std::unordered_set<std::int32_t> ids;
  switch (kind) {
    case InspectorPanelKind::kInput:
      if (const Arrangement* arrangement = track.GetArrangement())
        for (const DatabaseObject* map : {arrangement->GetAutoMidiInputMap(), arrangement->GetAutoAudioInputMap()})
          if (map != nullptr) ids.insert(map->GetId());
      break;
    case InspectorPanelKind::kPreset:
      AddAncestors(ids, track.FindPreset(), listRoot);
      break;
    case InspectorPanelKind::kParameter:
      // The walk starts after the owner, so the owner's own parameter is not collected. Tracks
      // that share a parameter yield one id.
      if (const Track* owner = ParameterOwner(track, deviceParameters))
        for (const Track* t = Track::NextInTree(owner, owner); t != nullptr; t = Track::NextInTree(owner, t))
          if (const DatabaseObject* parameter = t->GetParameter()) ids.insert(parameter->GetId());
      break;
    case InspectorPanelKind::kDevice:
      break;
  }
  return ids;
}
