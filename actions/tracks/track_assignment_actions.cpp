/*
 * Assigns input mappings, automatic inputs, device mappings, presets and parameters, each through
 * an action that records the old values at construction and then writes either the new or the old
 * set. An input mapping can be moved instead of shared: the tracks and automatic slots that hold
 * it are recorded, emptied on redo and refilled on undo. Mapped objects are kept through
 * WatchedObject and fetched again at each redo or undo. A device mapping also settles which preset
 * and parameter the track has with it.
 */
#include "actions/tracks/track_assignment_actions.h"

#include "actions/tracks/track_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_object_casts.h"

WatchedObject::WatchedObject(DatabaseObject* object) { ref_.Set(object); }

// The constructor stores a DatabaseObject, which is what this downcast relies on.
DatabaseObject* WatchedObject::Get() const noexcept { return static_cast<DatabaseObject*>(ref_.Get()); }

namespace {

// Each track is paired with its bypass switch, since clearing the input loses it. A null map
// matches the tracks that have no input.
InputHolders TracksWithInput(const Arrangement& arrangement, const DatabaseObject* map, const Track* except) {
  InputHolders tracks;
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t))
    if (t != except && t->GetInputMap() == map) tracks.push_back({t, t->Properties().inputMapBypass});
  return tracks;
}

void ClearInputOf(LockToken& token, const InputHolders& tracks) {
  for (const auto& [track, bypass] : tracks) track->SetInputMap(token, nullptr);
}

// The bypass is written after the mapping, from the value recorded before the input was cleared.
void GiveInputBack(LockToken& token, const InputHolders& tracks, DatabaseObject* map) {
  for (const auto& [track, bypass] : tracks) {
    track->SetInputMap(token, map);
    track->SetInputMapBypass(token, bypass);
  }
}

// The object when its enclosing device definition is the mapping's.
DatabaseObject* IfOfDefinition(DatabaseObject* object, const DeviceDefinition* definition) {
  if (object == nullptr || object->FindEnclosingDeviceDefinition() != definition) return nullptr;
  return object;
}

}  // namespace

// --- Input mapping ---------------------------------------------------------------

AssignInputMapAction::AssignInputMapAction(LockToken& token, Track* track, DatabaseObject* map, bool takeFromOthers)
    : track_(track), old_(track->GetInputMap()), new_(map), oldBypass_(track->Properties().inputMapBypass) {
  SetName(GetText(map != nullptr ? text_id::edit_AssignInputMap : text_id::edit_UnassignInputMap));
  const Arrangement* arrangement = track->GetArrangement();
  // On this early return others_ stays empty, and the mapping remains shared with the tracks that
  // already use it.
  if (!takeFromOthers || map == nullptr || arrangement == nullptr) return;
  others_ = TracksWithInput(*arrangement, map, track);
  wasAutoMidi_ = arrangement->GetAutoMidiInputMap() == map;
  wasAutoAudio_ = arrangement->GetAutoAudioInputMap() == map;
}

// The mapping leaves its other holders before the track receives it. If A has M bypassed and B has
// N, moving M to B leaves A with no input; undo gives A its M and bypass back and B its N.
bool AssignInputMapAction::DoRedo(LockToken& token, Sequence& owner) {
  ClearInputOf(token, others_);
  if (Arrangement* arrangement = AsArrangement(owner)) {
    if (wasAutoMidi_) arrangement->SetAutoMidiInputMap(token, nullptr);
    if (wasAutoAudio_) arrangement->SetAutoAudioInputMap(token, nullptr);
  }
  track_->SetInputMap(token, new_.Get());
  return true;
}

bool AssignInputMapAction::DoUndo(LockToken& token, Sequence& owner) {
  DatabaseObject* map = new_.Get();
  GiveInputBack(token, others_, map);
  if (Arrangement* arrangement = AsArrangement(owner)) {
    if (wasAutoMidi_) arrangement->SetAutoMidiInputMap(token, map);
    if (wasAutoAudio_) arrangement->SetAutoAudioInputMap(token, map);
  }
  track_->SetInputMap(token, old_.Get());
  // Clearing the input mapping cleared the bypass.
  track_->SetInputMapBypass(token, oldBypass_);
  return true;
}

// --- Automatic input ---------------------------------------------------------------

SelectAutoInputMapAction::SelectAutoInputMapAction(LockToken& token, Arrangement& arrangement, DatabaseObject* map)
    : tracks_(TracksWithInput(arrangement, map, nullptr)),
      isMidi_(AsDeviceMap(map) != nullptr && AsDeviceMap(map)->IsMidiInputMap()),
      old_(isMidi_ ? arrangement.GetAutoMidiInputMap() : arrangement.GetAutoAudioInputMap()),
      new_(map) {
  SetName(GetText(text_id::edit_SelectAutoInputMap));
  // For a null map the search found the tracks without input, which have nothing to give up or get
  // back.
  if (map == nullptr) tracks_.clear();
}

// isMidi_ was settled at construction and old_ was read from the same slot, so redo and undo work
// on one slot and leave the other alone. A mapping that is not a MIDI input goes to the audio
// slot.
bool SelectAutoInputMapAction::DoRedo(LockToken& token, Sequence& owner) {
  ClearInputOf(token, tracks_);
  if (Arrangement* arrangement = AsArrangement(owner)) {
    if (isMidi_)
      arrangement->SetAutoMidiInputMap(token, new_.Get());
    else
      arrangement->SetAutoAudioInputMap(token, new_.Get());
  }
  return true;
}

bool SelectAutoInputMapAction::DoUndo(LockToken& token, Sequence& owner) {
  GiveInputBack(token, tracks_, new_.Get());
  if (Arrangement* arrangement = AsArrangement(owner)) {
    if (isMidi_)
      arrangement->SetAutoMidiInputMap(token, old_.Get());
    else
      arrangement->SetAutoAudioInputMap(token, old_.Get());
  }
  return true;
}

// Without the null checks an empty slot would compare equal to a null map. The flags record which
// slots held the mapping, so undo refills just those.
DeselectAutoInputMapAction::DeselectAutoInputMapAction(Arrangement& arrangement, DatabaseObject* map)
    : wasAutoMidi_(map != nullptr && arrangement.GetAutoMidiInputMap() == map),
      wasAutoAudio_(map != nullptr && arrangement.GetAutoAudioInputMap() == map),
      map_(map) {
  SetName(GetText(text_id::edit_DeselectAutoInputMap));
}

bool DeselectAutoInputMapAction::DoRedo(LockToken& token, Sequence& owner) {
  if (Arrangement* arrangement = AsArrangement(owner)) {
    if (wasAutoMidi_) arrangement->SetAutoMidiInputMap(token, nullptr);
    if (wasAutoAudio_) arrangement->SetAutoAudioInputMap(token, nullptr);
  }
  return true;
}

bool DeselectAutoInputMapAction::DoUndo(LockToken& token, Sequence& owner) {
  if (Arrangement* arrangement = AsArrangement(owner)) {
    if (wasAutoMidi_) arrangement->SetAutoMidiInputMap(token, map_.Get());
    if (wasAutoAudio_) arrangement->SetAutoAudioInputMap(token, map_.Get());
  }
  return true;
}

// --- Device mapping, preset, parameter ------------------------------------------------

namespace {

// Tries in order: the track's current preset if it belongs to the new mapping's device definition,
// an initial preset for a plug-in or ReWire mapping when the track is in an arrangement, then
// none. Moving between two mappings of one definition thus keeps the preset.
DatabaseObject* NewPresetFor(const Track& track, const DeviceMap* map) {
  const DeviceDefinition* definition = map != nullptr ? map->GetDeviceDefinition() : nullptr;
  if (definition == nullptr) return nullptr;
  if (DatabaseObject* kept = IfOfDefinition(track.GetPreset(), definition)) return kept;
  const Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr || !map->IsPluginOrReWire()) return nullptr;
  return arrangement->InitialPresetForDeviceMap(map);
}

// A parameter has no initial substitute: one from another definition is dropped, and undo brings
// it back from the recorded value.
DatabaseObject* NewParameterFor(const Track& track, const DeviceMap* map) {
  const DeviceDefinition* definition = map != nullptr ? map->GetDeviceDefinition() : nullptr;
  return definition != nullptr ? IfOfDefinition(track.GetParameter(), definition) : nullptr;
}

}  // namespace

// The preset and parameter are chosen here, before redo changes the track, so a repeated redo uses
// the same choice.
AssignDeviceMapAction::AssignDeviceMapAction(Track* track, DatabaseObject* map)
    : track_(track),
      oldMap_(track->GetDeviceMap()),
      newMap_(map),
      oldPreset_(track->GetPreset()),
      newPreset_(NewPresetFor(*track, AsDeviceMap(map))),
      oldParameter_(track->GetParameter()),
      newParameter_(NewParameterFor(*track, AsDeviceMap(map))),
      oldBypass_(track->Properties().deviceMapBypass) {
  SetName(GetText(map != nullptr ? text_id::edit_AssignDeviceMap : text_id::edit_UnassignDeviceMap));
}

bool AssignDeviceMapAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetDeviceMap(token, newMap_.Get());
  track_->SetPreset(token, newPreset_.Get());
  track_->SetParameter(token, newParameter_.Get());
  return true;
}

// Undo also restores the bypass, which redo does not write itself, and does so after the mapping,
// as the input undo does.
bool AssignDeviceMapAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetDeviceMap(token, oldMap_.Get());
  track_->SetDeviceMapBypass(token, oldBypass_);
  track_->SetPreset(token, oldPreset_.Get());
  track_->SetParameter(token, oldParameter_.Get());
  return true;
}

// A null preset is an unassignment, which takes the same path and differs only in its name.
AssignPresetAction::AssignPresetAction(Track* track, DatabaseObject* preset)
    : track_(track), old_(track->GetPreset()), new_(preset) {
  SetName(GetText(preset != nullptr ? text_id::edit_AssignPreset : text_id::edit_UnassignPreset));
}

bool AssignPresetAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetPreset(token, new_.Get());
  return true;
}

bool AssignPresetAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetPreset(token, old_.Get());
  return true;
}

AssignParameterAction::AssignParameterAction(Track* track, DatabaseObject* parameter)
    : track_(track),
      oldParameterTrack_(track->IsParameterTrack()),
      old_(track->GetParameter()),
      new_(parameter) {
  SetName(GetText(parameter != nullptr ? text_id::edit_AssignParameter : text_id::edit_UnassignParameter));
}

// The track becomes a parameter track even when the parameter is null; undo returns both the flag
// and the parameter to their recorded values.
bool AssignParameterAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetParameterTrack(token, true);
  track_->SetParameter(token, new_.Get());
  return true;
}

bool AssignParameterAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetParameterTrack(token, oldParameterTrack_);
  track_->SetParameter(token, old_.Get());
  return true;
}
