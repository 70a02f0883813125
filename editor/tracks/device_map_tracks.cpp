/*
 * Builds tracks for device mappings as compound undo steps. AppendDeviceMapTrack does the work for
 * one mapping: it sets up the track, inserts it, and then appends the steps that build on it, such
 * as the input assignment or an effect track. NewDeviceMapTrack and NewFolderTracks open and name
 * the compound, call it for their mappings and move the focus last.
 */
#include "editor/tracks/device_map_tracks.h"

#include <memory>
#include <vector>

#include "actions/compound_action.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/track_assignment_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "editor/tracks/bus_return_tracks.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

// Looks at direct children only, not at nested folders, and keeps their order.
std::vector<DatabaseObject*> TrackMappings(const DatabaseObject& folder) {
  std::vector<DatabaseObject*> maps;
  for (DatabaseObject* child = folder.GetFirstChild(); child != nullptr; child = child->NextSibling())
    if (const DeviceMap* map = AsDeviceMap(child); map != nullptr && !map->IsBusWithAudioOutput())
      maps.push_back(child);
  return maps;
}

// Mappings the track does not play itself: outputs, and mappings with
// audio outputs that are buses or no instruments. They run on an effect
// track of the new track's chain.
bool RunsOnEffectTrack(const DeviceMap& map) {
  // A bus with audio channels and an output layout qualifies even when it is an instrument. With
  // an output layout of 0 only an audio output map does.
  return map.IsAudioOutputMap() ||
         (map.HasAudioChannels() && map.GetOutputLayout() != 0 && (map.IsBus() || !map.IsInstrument()));
}

}  // namespace

bool HasTrackMappings(const DatabaseObject& folder) { return !TrackMappings(folder).empty(); }

// Both results start as null and are filled in once their action was performed. A null track means
// that nothing was inserted; a null effect beside a track means that the mapping needs no effect
// track or that its step failed.
DeviceMapTrack AppendDeviceMapTrack(LockToken& token, Arrangement& arrangement, CompoundAction& compound,
                                    DatabaseObject& object, Track* group, bool copy) {
  DeviceMapTrack made;
  const DeviceMap* map = AsDeviceMap(&object);
  if (map == nullptr) return made;
  Track* parent = group;
  Track* before = nullptr;
  Track* track = arrangement.CreateTrack(token, parent, before, &object);
  const bool input = map->IsMidiInputMap() || map->IsAudioInputMap();
  const bool viaEffect = !input && RunsOnEffectTrack(*map);
  if (map->IsAudioOutputMap()) track->SetGroupTrack(token, true);
  if (input) {
    track->SetInputMapBypass(token, true);
  } else if (!viaEffect) {
    // The mapping sits on the track itself only when it is neither an input nor run by an effect
    // track.
    track->SetDeviceMap(token, &object);
    if (map->IsPluginOrReWire()) track->SetPreset(token, arrangement.InitialPresetForDeviceMap(&object));
  }
  if (map->HasAudioChannels()) {
    track->SetFaderControls(token, true, true, 0, kMinLevel, 0);
    track->SetMeters(token, true, false);
  }
  if (!compound.PerformAndAppend(token, arrangement, std::make_unique<NewTrackAction>(track, before))) return made;
  made.track = track;
  if (input)
    compound.PerformAndAppend(token, arrangement, std::make_unique<AssignInputMapAction>(token, track, &object, !copy));
  if (!viaEffect) return made;
  auto effect = std::make_unique<NewEffectTrackAction>(token, arrangement, &object, track);
  // Has to be read before the action is moved into the compound, which leaves this pointer empty.
  Track* effectTrack = effect->NewTrack();
  if (!compound.PerformAndAppend(token, arrangement, std::move(effect))) return made;
  made.effect = effectTrack;
  // The controls set on the track above pass on to the effect track. For an audio output map only
  // the meters do, and the fader stays on the group track.
  if (map->HasAudioChannels() && !map->IsBusWithAudioOutput()) {
    if (!map->IsAudioOutputMap())
      compound.PerformAndAppend(token, arrangement, std::make_unique<SetFaderTrackAction>(effectTrack, track));
    compound.PerformAndAppend(token, arrangement, std::make_unique<SetMeterTrackAction>(effectTrack, track));
  }
  return made;
}

Track* NewDeviceMapTrack(LockToken& token, Arrangement& arrangement, DatabaseObject& map, bool copy) {
  if (AsDeviceMap(&map) == nullptr) return nullptr;
  CompoundAction* compound = PerformCompoundAction(arrangement, token);
  if (compound == nullptr) return nullptr;
  compound->SetName(L"New '" + map.GetName() + L"' track");
  const DeviceMapTrack made = AppendDeviceMapTrack(token, arrangement, *compound, map, nullptr, copy);
  if (made.track == nullptr) return nullptr;
  arrangement.SetFocusTrack(token, made.track);
  return made.effect != nullptr ? FindMissingBusReturn(*made.effect) : nullptr;
}

void NewFolderTracks(LockToken& token, Arrangement& arrangement, DatabaseObject& folder, bool copy) {
  const std::vector<DatabaseObject*> maps = TrackMappings(folder);
  if (maps.empty()) return;
  CompoundAction* compound = PerformCompoundAction(arrangement, token);
  if (compound == nullptr) return;
  compound->SetName(L"New tracks from '" + folder.GetName() + L"' folder");
  Track* group = nullptr;
  // Only the first mapping is tested, so an output map further down the folder is still appended
  // with the group.
  if (maps.size() > 1 && !AsDeviceMap(maps.front())->IsAudioOutputMap()) {
    Track* parent = nullptr;
    Track* before = nullptr;
    group = arrangement.CreateTrack(token, parent, before, nullptr);
    group->SetName(token, folder.GetName());
    group->SetGroupTrack(token, true);
    // Without the group in the arrangement the mappings' tracks would have no parent to go under,
    // so none are made.
    if (!compound->PerformAndAppend(token, arrangement, std::make_unique<NewTrackAction>(group, before))) return;
  }
  Track* first = nullptr;
  for (DatabaseObject* map : maps) {
    const DeviceMapTrack made = AppendDeviceMapTrack(token, arrangement, *compound, *map, group, copy);
    // A mapping whose track could not be inserted leaves this null, so the focus goes to the first
    // track that was really made.
    if (first == nullptr) first = made.track;
  }
  if (first != nullptr) arrangement.SetFocusTrack(token, first);
}
